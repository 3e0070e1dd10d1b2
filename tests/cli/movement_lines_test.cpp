#include "cli/movement_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reports/sample_account.h"
#include "support/storage/errors.h"
#include "support/storage/record_parts.h"

namespace {

using namespace zup;
using support::Date;

struct SmallParts {
    SmallParts() : kept(support::storage::recordsPerPart()) {
        support::storage::recordsPerPart() = 8;
    }
    ~SmallParts() { support::storage::recordsPerPart() = kept; }
    std::uint32_t kept;
};

// What the list prints, and the error it stops on, if any.
struct Printed {
    std::string text;
    std::optional<std::string> error;
};

template <typename Print>
Printed capture(Print print) {
    std::ostringstream out;
    Printed printed;
    try {
        print(out);
    } catch (const support::DbError& error) {
        printed.error = error.what();
    }
    printed.text = out.str();
    return printed;
}

Printed lineByLine(support::WorkArea& area, const std::vector<std::uint32_t>& recnos) {
    return capture([&](std::ostream& out) {
        cli::MovementLines lines(out);
        for (const std::uint32_t recno : recnos)
            lines.add(area.recordAt(recno));
    });
}

// Sixty movements read back from the file, listed in a scattered order, in parts that run side
// by side a few lines per round: the same text as line by line, and when a movement is damaged
// after the account was opened, the lines before it and then its error, as line by line too.
TEST(MovementLines, InPartsAsLineByLine) {
    const SmallParts small;
    zup::testing::SampleAccount account("cli-movement-lines");
    for (int i = 0; i < 60; ++i)
        account.addMovement(*Date::fromYmd(2025, 1 + i % 12, 1 + i % 28),
                            (i % 2 ? 1 : -1) * i * 150,
                            *Date::fromYmd(2025, 1 + i % 12, 1 + i % 28), "Bonifico", "",
                            "nota è " + std::to_string(i));
    account.reopen();
    support::WorkArea& area = account.table();
    ASSERT_GT(area.passParts(), 1u);
    std::vector<std::uint32_t> recnos(60);
    for (std::uint32_t i = 0; i < recnos.size(); ++i)
        recnos[i] = i + 1;
    std::shuffle(recnos.begin(), recnos.end(), std::mt19937(7));
    const auto inParts = [&] {
        return capture([&](std::ostream& out) { cli::printMovementLines(area, recnos, out, 3); });
    };
    const Printed whole = lineByLine(area, recnos);
    ASSERT_FALSE(whole.error);
    EXPECT_EQ(std::count(whole.text.begin(), whole.text.end(), '\n'), 60);
    EXPECT_EQ(inParts().text, whole.text);

    area.goTo(recnos[40]);
    area.setText("IMPORTO", "12x4");
    area.commit();
    const Printed damaged = lineByLine(area, recnos);
    ASSERT_TRUE(damaged.error);
    EXPECT_EQ(std::count(damaged.text.begin(), damaged.text.end(), '\n'), 40);
    const Printed printed = inParts();
    EXPECT_EQ(printed.text, damaged.text);
    EXPECT_EQ(printed.error, damaged.error);
}

}  // namespace
