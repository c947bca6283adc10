#include "handsfree.h"

#include "clock.h"
#include "featurecontext.h"
#include "hoverclick.h"
#include "scancontroller.h"

#include <QMainWindow>

void addHandsFree(FeatureContext &context, ClientArea *clientArea)
{
    auto *clock = new handsfree::Clock(context.window);
    clock->setObjectName(QStringLiteral("HandsFreeClock"));
    new HoverClick(context, clientArea, *clock);
    new ScanController(context, clientArea, *clock);
}
