#include "engine.h"

#include "enginemodes.h"
#include "inputsession.h"
#include "wordhelp.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace pellavineibus {

namespace {

struct PellavineEngine {
    IBusEngine parent;
    InputSession *session;
    IBusLookupTable *table;
    // What the client shows now, so only changes are sent.
    QString *shownPreedit;
    QStringList *shownCandidates;
    QString *shownLabel;
    guint findingWords; // the idle source that finds the words after a key
    bool focused;       // IBusEngine's has_focus is not kept by its own handlers
};

struct PellavineEngineClass {
    IBusEngineClass parent;
};

WordHelp *sharedWords = nullptr;
std::vector<PellavineEngine *> liveEngines;
IBusEngineClass *parentClass = nullptr;

PellavineEngine *self(IBusEngine *engine)
{
    return reinterpret_cast<PellavineEngine *>(engine);
}

IBusText *textOf(const QString &text)
{
    return ibus_text_new_from_string(text.toUtf8().constData());
}

// Typed letters are sent as the key that deletes one, where the client
// cannot delete around the caret itself.
void sendBackSpace(IBusEngine *engine)
{
    constexpr guint backSpaceEvdev = 14;
    ibus_engine_forward_key_event(engine, IBUS_KEY_BackSpace, backSpaceEvdev, 0);
    ibus_engine_forward_key_event(engine, IBUS_KEY_BackSpace, backSpaceEvdev, IBUS_RELEASE_MASK);
}

void show(IBusEngine *engine, const Reply &reply)
{
    PellavineEngine *e = self(engine);
    const bool canDelete = engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT;
    if (!reply.steps.empty() && !e->shownPreedit->isEmpty()) {
        // The letters composed give way before the text goes in.
        ibus_engine_update_preedit_text_with_mode(engine, textOf(QString()), 0, FALSE, IBUS_ENGINE_PREEDIT_COMMIT);
        e->shownPreedit->clear();
    }
    for (const Reply::Step &step : reply.steps) {
        if (step.deleteBefore > 0) {
            if (canDelete) {
                ibus_engine_delete_surrounding_text(engine, -step.deleteBefore, guint(step.deleteBefore));
            } else {
                for (int i = 0; i < step.deleteBefore; ++i)
                    sendBackSpace(engine);
            }
        }
        if (!step.commit.isEmpty())
            ibus_engine_commit_text(engine, textOf(step.commit));
    }
    if (reply.preedit != *e->shownPreedit) {
        IBusText *preedit = textOf(reply.preedit);
        const guint length = guint(reply.preedit.toUcs4().size());
        ibus_text_append_attribute(preedit, IBUS_ATTR_TYPE_UNDERLINE, IBUS_ATTR_UNDERLINE_SINGLE, 0, length);
        // A password's letters are never shown, even while composed.
        const bool visible = length > 0 && !e->session->field().hidden;
        // The client commits what is composed when the focus leaves.
        ibus_engine_update_preedit_text_with_mode(engine, preedit, length, visible, IBUS_ENGINE_PREEDIT_COMMIT);
        *e->shownPreedit = reply.preedit;
    }
    if (reply.candidates != *e->shownCandidates) {
        ibus_lookup_table_clear(e->table);
        for (qsizetype i = 0; i < reply.candidates.size(); ++i) {
            ibus_lookup_table_append_candidate(e->table, textOf(reply.candidates[i]));
            ibus_lookup_table_set_label(e->table, guint(i), textOf(QString::number(i + 1)));
        }
        if (reply.candidates.isEmpty())
            ibus_engine_hide_lookup_table(engine);
        else
            ibus_engine_update_lookup_table(engine, e->table, TRUE);
        *e->shownCandidates = reply.candidates;
    }
    if (reply.label != *e->shownLabel) {
        if (reply.label.isEmpty())
            ibus_engine_hide_auxiliary_text(engine);
        else
            ibus_engine_update_auxiliary_text(engine, textOf(reply.label), TRUE);
        *e->shownLabel = reply.label;
    }
}

KeyEvent keyEvent(guint keyval, guint keycode, guint state)
{
    KeyEvent key;
    key.x11Keycode = int(keycode) + 8;
    key.release = state & IBUS_RELEASE_MASK;
    key.shift = state & IBUS_SHIFT_MASK;
    key.control = state & IBUS_CONTROL_MASK;
    // AltGr (Mod5) types characters of its own; these make shortcuts.
    key.alt = state & (IBUS_MOD1_MASK | IBUS_MOD4_MASK | IBUS_SUPER_MASK | IBUS_HYPER_MASK | IBUS_META_MASK);
    key.capsLock = state & IBUS_LOCK_MASK;
    key.keypad = keyval >= IBUS_KEY_KP_Space && keyval <= IBUS_KEY_KP_9;
    const gunichar character = ibus_keyval_to_unicode(keyval);
    if (character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0)) {
        const char32_t c = character;
        key.text = QString::fromUcs4(&c, 1);
    }
    switch (keyval) {
    case IBUS_KEY_BackSpace:
        key.named = KeyEvent::Named::BackSpace;
        break;
    case IBUS_KEY_Return:
    case IBUS_KEY_KP_Enter:
    case IBUS_KEY_ISO_Enter:
        key.named = KeyEvent::Named::Return;
        key.text.clear();
        break;
    case IBUS_KEY_Tab:
    case IBUS_KEY_ISO_Left_Tab:
        key.named = KeyEvent::Named::Tab;
        key.text.clear();
        break;
    case IBUS_KEY_Escape:
        key.named = KeyEvent::Named::Escape;
        key.text.clear();
        break;
    case IBUS_KEY_Pause:
        key.named = KeyEvent::Named::Pause;
        break;
    case IBUS_KEY_F7:
        key.named = KeyEvent::Named::F7;
        break;
    case IBUS_KEY_Shift_L: case IBUS_KEY_Shift_R: case IBUS_KEY_Control_L: case IBUS_KEY_Control_R:
    case IBUS_KEY_Alt_L: case IBUS_KEY_Alt_R: case IBUS_KEY_Meta_L: case IBUS_KEY_Meta_R:
    case IBUS_KEY_Super_L: case IBUS_KEY_Super_R: case IBUS_KEY_Hyper_L: case IBUS_KEY_Hyper_R:
    case IBUS_KEY_Caps_Lock: case IBUS_KEY_Shift_Lock: case IBUS_KEY_Num_Lock: case IBUS_KEY_Scroll_Lock:
    case IBUS_KEY_ISO_Level3_Shift: case IBUS_KEY_ISO_Level5_Shift: case IBUS_KEY_Mode_switch:
    case IBUS_KEY_ISO_Next_Group: case IBUS_KEY_ISO_Prev_Group:
        key.modifierOnly = true;
        break;
    default:
        if (key.text.isEmpty())
            key.named = KeyEvent::Named::Other;
        break;
    }
    return key;
}

// The words after a key, once the key's reply is on its way.
void findWordsSoon(IBusEngine *engine)
{
    PellavineEngine *e = self(engine);
    if (e->findingWords)
        return;
    e->findingWords = g_idle_add(
        +[](gpointer data) {
            auto *engine = static_cast<IBusEngine *>(data);
            PellavineEngine *e = self(engine);
            e->findingWords = 0;
            if (!e->focused)
                return G_SOURCE_REMOVE;
            // Sent even when they are the same, so a watcher knows they came.
            e->shownCandidates->clear();
            e->shownCandidates->append(QStringLiteral("\n"));
            show(engine, e->session->refreshed());
            return G_SOURCE_REMOVE;
        },
        engine);
}

gboolean processKeyEvent(IBusEngine *engine, guint keyval, guint keycode, guint state)
{
    const Reply reply = self(engine)->session->key(keyEvent(keyval, keycode, state));

    show(engine, reply);
    if (reply.wordsDue)
        findWordsSoon(engine);
    return reply.handled;
}

// What the field is for, as the client says it.
void tellField(IBusEngine *engine)
{
    guint purpose = IBUS_INPUT_PURPOSE_FREE_FORM;
    guint hints = IBUS_INPUT_HINT_NONE;
    ibus_engine_get_content_type(engine, &purpose, &hints);
    FieldKind field;
    field.surroundingText = engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT;
    field.hidden = purpose == IBUS_INPUT_PURPOSE_PASSWORD || purpose == IBUS_INPUT_PURPOSE_PIN;
    field.terminal = purpose == IBUS_INPUT_PURPOSE_TERMINAL;
    field.isPrivate = hints & IBUS_INPUT_HINT_PRIVATE;
    self(engine)->session->setField(field);
}

void startOver(IBusEngine *engine, bool focused)
{
    PellavineEngine *e = self(engine);
    e->session->reset();
    // The client committed what was composed itself.
    e->shownPreedit->clear();
    show(engine, focused ? e->session->refreshed() : Reply());
}

void focusIn(IBusEngine *engine)
{
    self(engine)->focused = true;
    tellField(engine);
    startOver(engine, true);
    // Asks the client to tell the text around the caret from now on.
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void focusOut(IBusEngine *engine)
{
    self(engine)->focused = false;
    if (sharedWords)
        sharedWords->save();
    startOver(engine, false);
}

void reset(IBusEngine *engine)
{

    startOver(engine, self(engine)->focused);
}

void enable(IBusEngine *engine)
{
    ibus_engine_get_surrounding_text(engine, nullptr, nullptr, nullptr);
}

void disable(IBusEngine *engine)
{
    if (sharedWords)
        sharedWords->save();
    startOver(engine, false);
}

void setCapabilities(IBusEngine *engine, guint caps)
{
    engine->client_capabilities = caps;
    tellField(engine);
}

void setContentType(IBusEngine *engine, guint purpose, guint hints)
{
    // Kept by IBusEngine itself once the parent has run.
    if (parentClass->set_content_type)
        parentClass->set_content_type(engine, purpose, hints);
    tellField(engine);
}

void setSurroundingText(IBusEngine *engine, IBusText *text, guint cursor, guint anchor)
{
    parentClass->set_surrounding_text(engine, text, cursor, anchor);
    const QString whole = QString::fromUtf8(ibus_text_get_text(text));
    // IBus counts characters; a QString counts UTF-16 units.
    const QList<uint> characters = whole.toUcs4();
    const auto units = [&](guint count) {
        return int(QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()),
                                     std::min<qsizetype>(count, characters.size()))
                       .size());
    };
    self(engine)->session->surroundingText(whole, units(cursor), units(anchor));


}

void candidateClicked(IBusEngine *engine, guint index, guint, guint)
{
    const Reply reply = self(engine)->session->candidateClicked(int(index));
    show(engine, reply);
    if (reply.wordsDue)
        findWordsSoon(engine);
}

void constructed(GObject *object)
{
    G_OBJECT_CLASS(parentClass)->constructed(object);
    PellavineEngine *e = self(IBUS_ENGINE(object));
    const EngineMode *mode = engineMode(QString::fromUtf8(ibus_engine_get_name(IBUS_ENGINE(object))));
    e->session = new InputSession(mode ? mode->layout : keyboard::PhysicalLayout::Transliteration, sharedWords);
    e->session->setWordsAfterKeys(true);
    e->table = ibus_lookup_table_new(5, 0, FALSE, TRUE);
    g_object_ref_sink(e->table);
    e->shownPreedit = new QString;
    e->shownCandidates = new QStringList;
    e->shownLabel = new QString;
    liveEngines.push_back(e);
}

void destroy(IBusObject *object)
{
    PellavineEngine *e = self(IBUS_ENGINE(object));
    std::erase(liveEngines, e);
    if (e->findingWords)
        g_source_remove(std::exchange(e->findingWords, 0));
    delete std::exchange(e->session, nullptr);
    delete std::exchange(e->shownPreedit, nullptr);
    delete std::exchange(e->shownCandidates, nullptr);
    delete std::exchange(e->shownLabel, nullptr);
    if (e->table)
        g_object_unref(std::exchange(e->table, nullptr));
    IBUS_OBJECT_CLASS(parentClass)->destroy(object);
}

void classInit(gpointer klass, gpointer)
{
    parentClass = IBUS_ENGINE_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->constructed = constructed;
    IBUS_OBJECT_CLASS(klass)->destroy = destroy;
    IBusEngineClass *engine = IBUS_ENGINE_CLASS(klass);
    engine->process_key_event = processKeyEvent;
    engine->focus_in = focusIn;
    engine->focus_out = focusOut;
    engine->reset = reset;
    engine->enable = enable;
    engine->disable = disable;
    engine->set_capabilities = setCapabilities;
    engine->set_content_type = setContentType;
    engine->set_surrounding_text = setSurroundingText;
    engine->candidate_clicked = candidateClicked;
}

void instanceInit(GTypeInstance *instance, gpointer)
{
    PellavineEngine *e = reinterpret_cast<PellavineEngine *>(instance);
    e->session = nullptr;
    e->table = nullptr;
    e->shownPreedit = nullptr;
    e->shownCandidates = nullptr;
    e->shownLabel = nullptr;
    e->findingWords = 0;
    e->focused = false;
}

} // namespace

GType engineType()
{
    static GType type = 0;
    if (!type) {
        const GTypeInfo info{sizeof(PellavineEngineClass), nullptr, nullptr, classInit, nullptr, nullptr,
                             sizeof(PellavineEngine), 0, instanceInit, nullptr};
        type = g_type_register_static(IBUS_TYPE_ENGINE, "PellavineEngine", &info, GTypeFlags(0));
    }
    return type;
}

void setSharedWords(WordHelp *words)
{
    sharedWords = words;
    for (PellavineEngine *e : liveEngines)
        e->session->setWords(words);
}

void refreshAll()
{
    for (PellavineEngine *e : liveEngines) {
        if (e->focused)
            show(IBUS_ENGINE(e), e->session->refreshed());
    }
}

} // namespace pellavineibus
