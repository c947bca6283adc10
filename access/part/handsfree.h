#pragma once

class ClientArea;
struct FeatureContext;

// Window > Hover to Click and Scan Through Keys, made together: both go by
// one clock, the window's child "HandsFreeClock", which a test holds.
void addHandsFree(FeatureContext &context, ClientArea *clientArea);
