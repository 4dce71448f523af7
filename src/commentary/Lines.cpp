/*
 * Turns match state into announcer text. holds() tests a row's condition against the state, and
 * pickRow() takes the first row of a table whose roll range and condition both hold. slotText()
 * gives the names, move and caption that template slots stand for. appendLine() first adds up the
 * fixed fragment length and each slot's text length, grows the target string once, then copies the
 * prefix and pieces straight into it with copyShort(). CommonSlots caches one line's six event
 * texts, so the measuring pass and the writing pass read the same views and the reserved size
 * equals the bytes written.
 */
#include "commentary/Lines.h"

#include <charconv>
#include <cstring>

namespace slamvale::commentary {

namespace {

// These helpers index the per-slot HP and BD arrays with the slot numbers MatchState reports for
// the current event; sideHp instead goes through ActiveSlot, the wrestler in the ring for side 0
// or 1, whichever side is in control.
int attackerHp(const MatchState& st) {
    return st.SlotHP[st.attackerSlot()];
}
int defenderHp(const MatchState& st) {
    return st.SlotHP[st.defenderSlot()];
}
int attackerPartnerHp(const MatchState& st) {
    return st.SlotHP[st.attackerPartnerSlot()];
}
int defenderBd(const MatchState& st) {
    return st.SlotBD[st.defenderSlot()];
}
int sideHp(const MatchState& st, int side) {
    return st.SlotHP[st.ActiveSlot[side]];
}
// Parsed again on each call, so a table that tests damage on several rows reads CurrentDamage once
// per row checked.
int damage(const MatchState& st) {
    return damageValue(st.CurrentDamage);
}
bool vowel(const MatchState& st) {
    return startsWithVowel(st.CurrentMove);
}
bool finisherUnlocked(const MatchState& st) {
    // Indexed by ControlSide, so the flag belongs to the side in control, not to a fixed side.
    return st.FinisherShown[st.ControlSide];
}

// Both ends count: between(6, 6, 10) and between(10, 6, 10) are true, between(5, 6, 10) is false.
bool between(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

int damageValue(std::string_view text) {
    // The engine writes one to three digits; anything else takes the long way.
    if (!text.empty() && text.size() <= 3) {
        // The value is built even past a non-digit, but it is used only when every character was a
        // digit: "42" gives 4 * 10 + 2 = 42, while "4a" fails the check and falls through.
        int value = 0;
        bool digits = true;
        for (const char c : text) {
            digits = digits && c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (digits)
            return value;
    }
    // from_chars takes a leading '-' and stops at the first non-digit, so "-3" gives -3, "1234"
    // gives 1234 and "4a" gives 4. Empty text, "+5" or a leading space give invalid_argument, and
    // a number too large for int gives result_out_of_range; both return 0.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc{} ? value : 0;
}

// The tag flag is read once because many cases combine it; every other test reads the state live.
// Adjacent bands share no value: a defender at 5 HP meets DefHpUpTo5 and DefHpUpTo10 but not
// DefHp6To15.
bool holds(When when, const MatchState& st) {
    const bool tag = st.Setup.isTag();
    switch (when) {
    case When::Always:
        return true;
    case When::Tag:
        return tag;
    case When::Singles:
        return !tag;
    case When::Vowel:
        return vowel(st);
    case When::Consonant:
        return !vowel(st);
    case When::SinglesVowel:
        return !tag && vowel(st);
    case When::SinglesConsonant:
        return !tag && !vowel(st);
    case When::PinCount1:
        return st.PinCount == 1;
    case When::PinCount2:
        return st.PinCount == 2;
    case When::PinCount3:
        return st.PinCount == 3;
    case When::PinCountNot1To3:
        // True for 0, for negative counts and for 4 and up, so the four pin-count conditions
        // between them cover every count.
        return !between(st.PinCount, 1, 3);
    case When::PinCountNot2:
        return st.PinCount != 2;
    case When::Count2DefHpUpTo5:
        // The five Count2 bands (up to 5, 6-10, 11-15, 16-30, 31 and up) cover every HP, so with a
        // count of exactly 2 exactly one of them holds.
        return st.PinCount == 2 && defenderHp(st) <= 5;
    case When::Count2DefHp6To10:
        return st.PinCount == 2 && between(defenderHp(st), 6, 10);
    case When::Count2DefHp11To15:
        return st.PinCount == 2 && between(defenderHp(st), 11, 15);
    case When::Count2DefHp16To30:
        return st.PinCount == 2 && between(defenderHp(st), 16, 30);
    case When::Count2DefHpFrom31:
        return st.PinCount == 2 && defenderHp(st) >= 31;
    case When::Damage0:
        return damage(st) == 0;
    case When::DamageNot0:
        return damage(st) != 0;
    case When::DamageUpTo3:
        return damage(st) <= 3;
    case When::DamageUpTo4:
        return damage(st) <= 4;
    case When::DamageFrom4:
        return damage(st) >= 4;
    case When::DamageFrom5:
        return damage(st) >= 5;
    case When::AtkHpUpTo15:
        return attackerHp(st) <= 15;
    case When::AtkHpFrom16:
        return attackerHp(st) >= 16;
    case When::AtkHpUpTo19:
        return attackerHp(st) <= 19;
    case When::AtkHpFrom20:
        return attackerHp(st) >= 20;
    case When::AtkPartnerHpUpTo14:
        return attackerPartnerHp(st) <= 14;
    case When::AtkPartnerHpFrom15:
        return attackerPartnerHp(st) >= 15;
    case When::AtkPartnerHpUpTo29:
        return attackerPartnerHp(st) <= 29;
    case When::AtkPartnerHpFrom30:
        return attackerPartnerHp(st) >= 30;
    case When::DefBdUpTo4:
        return defenderBd(st) <= 4;
    case When::DefBdUpTo5:
        return defenderBd(st) <= 5;
    case When::DefBdUpTo6:
        return defenderBd(st) <= 6;
    case When::DefBdFrom5:
        return defenderBd(st) >= 5;
    case When::DefBdFrom6:
        return defenderBd(st) >= 6;
    case When::DefBdFrom7:
        return defenderBd(st) >= 7;
    case When::DefHpUpTo5:
        return defenderHp(st) <= 5;
    case When::DefHp6To15:
        return between(defenderHp(st), 6, 15);
    case When::DefHp16To30:
        return between(defenderHp(st), 16, 30);
    case When::DefHpFrom31:
        return defenderHp(st) >= 31;
    case When::DefHpUpTo10:
        return defenderHp(st) <= 10;
    case When::DefHp11To25:
        return between(defenderHp(st), 11, 25);
    case When::DefHpFrom26:
        return defenderHp(st) >= 26;
    case When::DefHpUpTo15:
        return defenderHp(st) <= 15;
    case When::DefHpFrom16:
        return defenderHp(st) >= 16;
    case When::DefHpUpTo19:
        return defenderHp(st) <= 19;
    case When::DefHpFrom20:
        return defenderHp(st) >= 20;
    case When::FinisherUnlocked:
        return finisherUnlocked(st);
    case When::FinisherLocked:
        return !finisherUnlocked(st);
    case When::EvenHp:
        // Compares side 0 with side 1, whatever side is in control; the Behind cases below use the
        // same two readings.
        return sideHp(st, 0) == sideHp(st, 1);
    case When::TagSide0Behind:
        return tag && sideHp(st, 0) < sideHp(st, 1);
    case When::TagSide1Behind:
        return tag && sideHp(st, 1) < sideHp(st, 0);
    case When::SinglesSide0Behind:
        return !tag && sideHp(st, 0) < sideHp(st, 1);
    case When::SinglesSide1Behind:
        return !tag && sideHp(st, 1) < sideHp(st, 0);
    case When::TagAndDefHpUpTo15:
        // Each pair here is complementary: SinglesOrDefHpFrom16 is exactly not (tag and HP at most
        // 15). A tag match at 10 HP takes the first, and a tag match at 16 or a singles match
        // takes the second.
        return tag && defenderHp(st) <= 15;
    case When::SinglesOrDefHpFrom16:
        return !tag || defenderHp(st) >= 16;
    case When::TagAndDefBdUpTo6:
        return tag && defenderBd(st) <= 6;
    case When::SinglesOrDefBdFrom7:
        return !tag || defenderBd(st) >= 7;
    }
    // Reached only for a When value outside the listed enumerators, since every named case returns
    // inside the switch.
    return false;
}

const Row* pickRow(std::span<const Row> rows, int roll, const MatchState& st) {
    // A linear scan in table order, so an earlier row wins over a later one that also matches.
    // Table::pickIndex falls back to this for rolls outside 0 to 9.
    for (const Row& row : rows) {
        if (roll >= row.first && roll <= row.last && holds(row.when, st))
            return &row;
    }
    return nullptr;
}

std::string_view slotText(Slot slot, const MatchState& st) {
    const auto& names = st.Setup.MatchWrestlerName;
    // Name0 to Name3 and Finisher0/1 read fixed positions whatever side is in control. Slot::Text
    // has no state text and falls through to an empty view, as does any value outside the
    // enumeration.
    switch (slot) {
    case Slot::Attacker:
        return names[st.attackerSlot()];
    case Slot::Defender:
        return names[st.defenderSlot()];
    case Slot::AttackerPartner:
        return names[st.attackerPartnerSlot()];
    case Slot::DefenderPartner:
        return names[st.defenderPartnerSlot()];
    case Slot::Move:
        return st.CurrentMove;
    case Slot::AttackerFinisher:
        return st.MoveSet[st.attackerSlot()][FinisherMove].Name;
    case Slot::Name0:
        return names[0];
    case Slot::Name1:
        return names[1];
    case Slot::Name2:
        return names[2];
    case Slot::Name3:
        return names[3];
    case Slot::Finisher0:
        return st.MoveSet[0][FinisherMove].Name;
    case Slot::Finisher1:
        return st.MoveSet[1][FinisherMove].Name;
    case Slot::MatchType:
        return st.MatchRulesCaption;
    case Slot::Text:
        break;
    }
    return {};
}

namespace {

// Most pieces are a few words long: fixed-size copies that the compiler turns
// into a load and a store each, the second overlapping the first, instead of
// a call per piece.
inline char* copyShort(char* to, const char* from, std::size_t n) {
    // The two copies overlap and rewrite the same bytes. For n = 11, bytes 0-7 then 3-10 are
    // copied; for n = 20, bytes 0-15 then 4-19. For n from 1 to 3, the writes go to 0, n / 2 and n
    // - 1, so n = 2 writes 0, 1, 1. Above 32 bytes it is one plain memcpy. The return value is the
    // end of the written bytes, so calls chain.
    if (n <= 16) {
        if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    } else if (n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else {
        std::memcpy(to, from, n);
    }
    return to + n;
}

// Slot::Text and the slots that follow it in the enumeration, up to the
// attacker's finisher: the ones the event lines use.
constexpr std::size_t kCommonSlots = static_cast<std::size_t>(Slot::AttackerFinisher) + 1;

// Two CRLF pairs: the blank line between one announcer line and the next.
constexpr std::string_view kSeparator = "\r\n\r\n";
constexpr std::string_view kColon = ": ";

// The slots of the event lines, looked up once per line. Place 0 is left for
// the piece being written, so that a piece is one indexed read either way.
class CommonSlots {
public:
    // Places 1 to 6 are filled once here. Place 0 stays an empty view until text() writes a
    // fragment into it.
    explicit CommonSlots(const MatchState& st) : st_(st) {
        const auto& names = st.Setup.MatchWrestlerName;
        const std::uint8_t attacker = st.attackerSlot();
        set(Slot::Attacker, names[attacker]);
        set(Slot::Defender, names[st.defenderSlot()]);
        set(Slot::AttackerPartner, names[st.attackerPartnerSlot()]);
        set(Slot::DefenderPartner, names[st.defenderPartnerSlot()]);
        set(Slot::Move, st.CurrentMove);
        set(Slot::AttackerFinisher, st.MoveSet[attacker][FinisherMove].Name);
    }

    std::string_view text(const Piece& piece) {
        // A Text piece's fragment is stored in place 0 and read back through the same index as a
        // slot. Slots past AttackerFinisher (Name0 to MatchType) go to slotText on every call.
        const auto slot = static_cast<std::size_t>(piece.slot());
        if (slot >= kCommonSlots)
            return slotText(piece.slot(), st_);
        view_[0] = piece.text();
        return view_[slot];
    }
    std::string_view slot(Slot slot) const {
        const auto i = static_cast<std::size_t>(slot);
        // Used by the measuring pass over Line::slots(), which never holds Text, so place 0 is not
        // read here. It must give the same view as text() for the same slot, or the measured size
        // and the written bytes differ.
        return i < kCommonSlots ? view_[i] : slotText(slot, st_);
    }

private:
    void set(Slot slot, std::string_view text) { view_[static_cast<std::size_t>(slot)] = text; }

    // A reference and views into the state's strings: the object is good only while st and those
    // strings stay unchanged.
    const MatchState& st_;
    std::string_view view_[kCommonSlots];
};

// `announcer` null: the template alone, without a prefix.
void appendLine(std::string& box, bool separated, const std::string_view* announcer,
                const Line* line, const MatchState& st) {
    // Prefix bytes: with separated set and a 3-character announcer name, 4 + 3 + 2 = 9.
    std::size_t size = 0;
    if (announcer != nullptr)
        size = (separated ? kSeparator.size() : 0) + announcer->size() + kColon.size();
    // Without a template, the prefix is appended directly. When announcer is also null, nothing at
    // all is written.
    if (line == nullptr) {
        if (announcer != nullptr) {
            if (separated)
                box.append(kSeparator);
            box.append(*announcer);
            box.append(kColon);
        }
        return;
    }
    CommonSlots slots(st);
    // Continuing the example above, a template with fixedSize 20 and slots of 5 and 7 characters
    // brings the total to 9 + 20 + 12 = 41 bytes.
    size += line->fixedSize();
    for (const Slot slot : line->slots())
        size += slots.slot(slot).size();
    // The line is written straight into the box's own memory: one growth,
    // and no second copy that would read back bytes just stored.
    const std::size_t at = box.size();
    // resize zero-fills the new bytes, and the copies below must write exactly size of them. The
    // pointer is taken after resize, since resize may reallocate.
    box.resize(at + size);
    char* to = box.data() + at;
    if (announcer != nullptr) {
        if (separated) {
            std::memcpy(to, kSeparator.data(), kSeparator.size());
            to += kSeparator.size();
        }
        to = copyShort(to, announcer->data(), announcer->size());
        std::memcpy(to, kColon.data(), kColon.size());
        to += kColon.size();
    }
    for (const Piece& piece : line->pieces()) {
        // Pieces go in template order: fragments from place 0, slot texts from the cached views.
        const std::string_view text = slots.text(piece);
        to = copyShort(to, text.data(), text.size());
    }
}

} // namespace

void appendAnnouncerLine(std::string& box, bool separated, std::string_view announcer,
                         const Line* line, const MatchState& st) {
    // Passes the address of its own by-value parameter, which appendLine uses only during this
    // call.
    appendLine(box, separated, &announcer, line, st);
}

void renderLine(const Line& line, const MatchState& st, std::string& out) {
    // No prefix and no separator: just the filled template, added after whatever out already
    // holds.
    appendLine(out, false, nullptr, &line, st);
}

} // namespace slamvale::commentary
