#include "movements/notes_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "movements/account_fixture.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace {

using zup::movements::ANOTE;

class NotesHistory : public zup::testing::AccountFixture {
  protected:
    NotesHistory() { openAccount(); }
    // Movements on consecutive days, so the date order is the order given.
    void movements(const std::vector<std::string>& notes) {
        zup::support::Date date = day(2024, 1, 1);
        for (const std::string& note : notes) {
            account().appendBlank();
            account().setDate("DATA", date);
            account().setText("NOTE", zup::support::utf8ToCp1252(note));
            account().commit();
            date += 1;
        }
        account().unlock();
    }
};

TEST_F(NotesHistory, ANoteMetAsTheLeadingPartOfAnEarlierOneIsLeftOut) {
    struct Case {
        const char* name;
        std::vector<std::string> inDateOrder;
        std::vector<std::string> history;
    };
    const Case cases[] = {
        {"None", {}, {}},
        {"ShorterFirstBothListed", {"Luce", "Luce gennaio"}, {"Luce", "Luce gennaio"}},
        {"LongerFirstShorterLeftOut", {"Luce gennaio", "Luce"}, {"Luce gennaio"}},
        {"Repeated", {"Affitto", "Affitto", "Affitto"}, {"Affitto"}},
        {"Sorted", {"Zucchero", "Affitto", "Mutuo"}, {"Affitto", "Mutuo", "Zucchero"}},
        {"EmptyFirstIsKept", {"", "Gas"}, {"", "Gas"}},
        {"EmptyLaterIsLeftOut", {"Gas", ""}, {"Gas"}},
        {"TrailingBlanksDoNotCount", {"Gas   ", "Gas bolletta"}, {"Gas", "Gas bolletta"}},
        {"Accents", {"Caffè", "Caffè e brioche", "Àrea"}, {"Caffè", "Caffè e brioche", "Àrea"}},
    };
    for (const Case& c : cases) {
        zup::support::CLOSEALL();
        openAccount(c.name);
        movements(c.inDateOrder);
        EXPECT_EQ(ANOTE(account()), c.history) << c.name;
    }
}

TEST_F(NotesHistory, TheDateOrderDecidesNotTheRecordOrder) {
    account().appendBlank();
    account().setDate("DATA", day(2024, 5, 2));
    account().setText("NOTE", "Bollo");
    account().appendBlank();
    account().setDate("DATA", day(2024, 5, 1));
    account().setText("NOTE", "Bollo auto");
    account().commit();
    account().unlock();
    EXPECT_EQ(ANOTE(account()), std::vector<std::string>{"Bollo auto"});
}

TEST_F(NotesHistory, TheCurrentMovementStaysCurrent) {
    movements({"Uno", "Due", "Tre"});
    account().goTop();
    account().skip();
    const std::uint32_t current = account().recno();
    ANOTE(account());
    EXPECT_EQ(account().recno(), current);
    EXPECT_FALSE(account().eof());
    account().goBottom();
    account().skip();
    ANOTE(account());
    EXPECT_TRUE(account().eof());
}

// The rule as it reads, walking the account as the window shows it, in the order of the file's
// bytes: the oracle for the kept history.
std::vector<std::string> byTheRule(zup::support::WorkArea& area) {
    std::set<std::string> entries;
    for (area.goTop(); !area.eof(); area.skip()) {
        const std::string note(zup::support::trimRight(area.record().text("NOTE")));
        const bool covered = std::any_of(entries.begin(), entries.end(),
                                         [&](const std::string& e) { return e.starts_with(note); });
        if (!covered) entries.insert(note);
    }
    std::vector<std::string> history;
    for (const std::string& entry : entries)
        history.push_back(zup::support::cp1252ToUtf8(entry));
    return history;
}

// Random appends, edits of notes and dates, deletions, recalls and packs, made through the area
// as the windows make them; after each, the kept history is the rule's list, and the list handed
// out before it (which a form may still show) is as it was handed out. Short notes over four
// letters and few dates give many notes that begin with others, and many ties.
TEST_F(NotesHistory, TheKeptHistoryFollowsEveryChange) {
    zup::support::WorkArea& a = account();
    zup::movements::NotesHistory kept(a);
    std::mt19937 random(7);
    const auto note = [&] {
        std::string text(random() % 5, 'a');
        for (char& c : text)
            c = "ab\xE0\x80"[random() % 4];  // à and € sort apart in the file's bytes and in UTF-8
        return text;
    };
    const auto date = [&] { return day(2024, 1, 1 + static_cast<int>(random() % 6)); };
    const auto anyRecord = [&] { a.goTo(1 + random() % a.lastRec()); };
    std::shared_ptr<const std::vector<std::string>> handedOut = kept.notes();
    std::vector<std::string> asHandedOut = *handedOut;
    for (int step = 0; step < 600; ++step) {
        const unsigned kind = a.lastRec() < 5 ? 0 : random() % 10;
        if (kind <= 3) {
            a.appendBlank();
            a.setDate("DATA", date());
            a.setText("NOTE", note());
        } else if (kind <= 5) {
            anyRecord();
            a.setText("NOTE", note());
        } else if (kind == 6) {
            anyRecord();
            a.setDate("DATA", date());
        } else if (kind <= 8) {
            anyRecord();
            a.setDeleted(!a.deleted());
        } else if (step % 7 == 0) {
            a.pack();
        }
        a.commit();
        a.unlock();
        const auto now = kept.notes();
        ASSERT_EQ(*now, byTheRule(a)) << "step " << step;
        ASSERT_EQ(*handedOut, asHandedOut) << "step " << step;
        handedOut = now;
        asHandedOut = *now;
    }
    EXPECT_TRUE(port_.messages().empty());
}

}  // namespace
