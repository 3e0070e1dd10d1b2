#include "accounts/account_repair.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "accounts/account_files.h"
#include "accounts/base_path.h"
#include "support/storage/error_rule.h"
#include "support/storage/faulty_file_layer.h"
#include "support/storage/storage_fixture.h"

namespace {

using namespace zup;
namespace fs = std::filesystem;
using storage_testing::readBytes;
using storage_testing::writeBytes;

// CONTO.DBF: a header of 225 bytes, then records of 104 (flag, DATA 1, IMPORTO 9, VALUTA 19,
// CAUSALE 27, ASSEGNO 52, NOTE 64).
constexpr std::size_t kHeader = 225, kRecord = 104;
constexpr const char* kSettings = "[Vars]\r\nCFG_0001=CVELT_Software_ZUP\r\nCFG_0006=N0\r\n";

std::size_t at(std::uint32_t recno, std::size_t offset) {
    return kHeader + (recno - 1) * kRecord + offset;
}

class AccountRepairTest : public storage_testing::StorageTest {
  protected:
    AccountRepairTest() : base_(path("CONTO")) {
        makeMovements("CONTO", {{"20240105", "-12.50", "primo"},
                                {"20240102", "1500.00", "secondo"},
                                {"20240110", "-3.00", "terzo"}});
        support::CLOSEALL();
        writeBytes(path("CONTO.CFG"), kSettings);
        healthy_ = readBytes(path("CONTO.DBF"));
    }

    // The files of the folder and their bytes.
    std::map<std::string, std::string> folder() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir()))
            if (e.is_regular_file()) files[e.path().filename()] = readBytes(e.path());
        return files;
    }
    // The notes of the account's movements, in date order, as the open lists them.
    std::vector<std::string> openedNotes() {
        std::vector<std::string> notes;
        support::WorkArea* table = accounts::openAccountTable(base_);
        if (!table) return {"non aperto"};
        for (table->goTop(); !table->eof(); table->skip(1)) {
            const std::string note(table->record().text("NOTE"));
            notes.push_back(note.substr(0, note.find(' ')));
        }
        accounts::closeAccountTable(table->alias(), base_);
        return notes;
    }
    // The side table's records: NUMERO, then the record's bytes without it.
    std::vector<std::pair<std::string, std::string>> rejects() const {
        const std::string bytes = readBytes(path("CONTO_SCARTI.DBF"));
        const auto header = support::storage::parseHeader(bytes, bytes.size(), "CONTO_SCARTI.DBF");
        EXPECT_EQ(header.fields.back().name, "NUMERO");
        std::vector<std::pair<std::string, std::string>> records;
        for (std::uint32_t i = 0; i < header.recordCount; ++i) {
            const std::string r =
                bytes.substr(header.headerLength + i * header.recordLength, header.recordLength);
            const std::string number = r.substr(kRecord);
            records.emplace_back(number.substr(number.find_first_not_of(' ')),
                                 r.substr(0, kRecord));
        }
        return records;
    }

    std::string base_;
    std::string healthy_;
};

struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
    std::vector<std::string> kept;   // notes, in date order
    std::vector<std::string> moved;  // NUMERO of each record in the side table
};

std::function<std::string(std::string)> patch(std::size_t offset, std::string bytes) {
    return [=](std::string table) { return table.replace(offset, bytes.size(), bytes); };
}

// Each damage makes the open refuse the account; the repair keeps every movement that reads,
// moves the others aside with their numbers and their bytes, and keeps the old files as a copy.
TEST_F(AccountRepairTest, EachDamageIsMovedAsideAndTheAccountOpens) {
    const Damage damages[] = {
        {"garbled amount", patch(at(2, 9), "  15x0.00 "), {"primo", "terzo"}, {"2"}},
        {"month 13", patch(at(1, 1), "20241305"), {"secondo", "terzo"}, {"1"}},
        {"value date of zeros", patch(at(3, 19), "00000000"), {"secondo", "primo"}, {"3"}},
        {"deletion flag", patch(at(3, 0), "#"), {"secondo", "primo"}, {"3"}},
        {"two records",
         [](std::string t) { return patch(at(3, 9), "**********")(patch(at(1, 5), "0230")(t)); },
         {"secondo"},
         {"1", "3"}},
        {"deleted and damaged", patch(at(2, 0), "*2024AB01"), {"primo", "terzo"}, {"2"}},
        {"cut inside the last record",
         [](std::string t) { return t.substr(0, at(3, 40)); },
         {"secondo", "primo"},
         {"3"}},
        {"a record of the wrong length past the count",
         [](std::string t) {
             return patch(4, std::string("\x02", 1))(t).substr(0, at(4, 0)) + " 2024011\x1a";
         },
         {"secondo", "primo", "terzo"},
         {"4"}},
        {"count beyond the file",
         patch(4, std::string("\x04", 1)),
         {"secondo", "primo", "terzo"},
         {}},
        {"count that lost records",
         patch(4, std::string("\x01", 1)),
         {"secondo", "primo", "terzo"},
         {}},
    };
    for (const Damage& d : damages) {
        for (const auto& [name, bytes] : folder())
            if (name != "CONTO.CFG") fs::remove(path(name));
        const std::string damaged = d.apply(healthy_);
        writeBytes(path("CONTO.DBF"), damaged);
        port.clear();
        ASSERT_EQ(openedNotes(), std::vector<std::string>{"non aperto"}) << d.name;

        port.clear();
        std::optional<accounts::RepairReport> report;
        EXPECT_TRUE(support::guarded([&] { report = accounts::repairAccount(base_); })) << d.name;
        ASSERT_TRUE(report && report->repaired) << d.name;
        EXPECT_TRUE(port.messages().empty()) << d.name << ": " << port.messages().front();
        EXPECT_EQ(report->kept, d.kept.size()) << d.name;
        EXPECT_EQ(openedNotes(), d.kept) << d.name;
        EXPECT_EQ(report->copyTable, path("CONTO_COPIA.DBF")) << d.name;
        EXPECT_EQ(readBytes(path("CONTO_COPIA.DBF")), damaged) << d.name;
        EXPECT_EQ(readBytes(path("CONTO_COPIA.CFG")), kSettings) << d.name;
        std::vector<std::string> moved;
        if (!d.moved.empty()) {
            for (const auto& [number, bytes] : rejects()) {
                moved.push_back(number);
                const std::size_t from = at(static_cast<std::uint32_t>(std::stoul(number)), 1);
                // The bytes after the flag, as far as the file had them before its end mark.
                std::string expected = damaged.substr(from, kRecord - 1);
                if (expected.size() < kRecord - 1 && expected.ends_with('\x1a'))
                    expected.pop_back();
                expected.resize(kRecord - 1, ' ');
                EXPECT_EQ(bytes.substr(1), expected) << d.name << " record " << number;
            }
        } else {
            EXPECT_FALSE(fs::exists(path("CONTO_SCARTI.DBF"))) << d.name;
        }
        EXPECT_EQ(moved, d.moved) << d.name;
        for (const auto& [name, bytes] : folder())
            EXPECT_NE(name[0], '\x7f') << d.name << ": a temporary was left";
    }
}

TEST_F(AccountRepairTest, AnAccountThatOpensIsLeftAlone) {
    const auto before = folder();
    std::optional<accounts::RepairReport> report;
    EXPECT_TRUE(support::guarded([&] { report = accounts::repairAccount(base_); }));
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->repaired);
    EXPECT_EQ(report->kept, 3u);
    EXPECT_TRUE(port.messages().empty());
    EXPECT_EQ(folder(), before);
}

// A side table of other fields is someone else's: the repair is refused before anything is
// written.
TEST_F(AccountRepairTest, ASideTableOfOtherFieldsIsNotWrittenOver) {
    writeBytes(path("CONTO.DBF"), patch(at(2, 9), "abc")(healthy_));
    support::DBGEN(path("CONTO_SCARTI.DBF"), {{"NOME", 'C', 10, 0}});
    const auto before = folder();
    std::optional<accounts::RepairReport> report;
    EXPECT_TRUE(support::guarded([&] { report = accounts::repairAccount(base_); }));
    EXPECT_FALSE(report);
    EXPECT_EQ(port.messages(),
              std::vector<std::string>{"Il file " + path("CONTO_SCARTI.DBF") +
                                       " esiste già con campi diversi.\r\nSpostarlo o rinominarlo "
                                       "prima di riparare il conto."});
    EXPECT_EQ(folder(), before);
}

// A disk that fails at any write, sync or rename of the repair: the user is told, no temporary
// is left, the table is the old one or the repaired one, and when it is the old one nothing but
// a whole copy (or nothing at all) was added.
TEST_F(AccountRepairTest, AFailedWriteLeavesTheOldAccountOrTheRepairedOneWithItsCopy) {
    const std::string damaged = patch(at(2, 9), "  15x0.00 ")(healthy_);
    writeBytes(path("CONTO.DBF"), damaged);
    const auto before = folder();
    std::string repaired;
    long points = 0;
    for (long failAt = 1;; ++failAt, ++points) {
        for (const auto& [name, bytes] : folder())
            fs::remove(path(name));
        for (const auto& [name, bytes] : before)
            writeBytes(path(name), bytes);
        port.clear();
        long operations = 0;
        bool done = false;
        {
            storage_testing::FaultyFileLayer layer(failAt, [](const std::string& operation) {
                throw support::osError(ENOSPC, "CONTO", operation, support::kGenWrite);
            });
            std::optional<accounts::RepairReport> report;
            done = support::guarded([&] { report = accounts::repairAccount(base_); }) && report;
            operations = layer.operations();
        }
        if (operations < failAt) {
            EXPECT_TRUE(done);
            repaired = readBytes(path("CONTO.DBF"));
            break;
        }
        const std::string when = "failing at " + std::to_string(failAt);
        EXPECT_FALSE(done) << when;
        EXPECT_EQ(port.messages(),
                  std::vector<std::string>{"Spazio sul disco CONTO insufficiente."})
            << when;
        auto after = folder();
        for (const auto& [name, bytes] : after)
            EXPECT_NE(name[0], '\x7f') << when << ": " << name.substr(1) << " left";
        const bool copied = after.count("CONTO_COPIA.DBF") != 0;
        if (copied) {
            EXPECT_EQ(after["CONTO_COPIA.DBF"], damaged) << when;
            EXPECT_EQ(after["CONTO_COPIA.CFG"], kSettings) << when;
        } else {
            EXPECT_EQ(after, before) << when << ": nothing may change before the copy is made";
        }
        EXPECT_TRUE(after["CONTO.DBF"] == damaged || copied) << when;
    }
    // Each of the copy, the side table and the table is written, synced and renamed.
    EXPECT_GE(points, 18);
    EXPECT_EQ(openedNotes(), (std::vector<std::string>{"primo", "terzo"}));
}

// The repair killed at any point of its writes, with the disk keeping what the kernel had or
// losing what was never synced: the account is the old one or the repaired one, with the copy
// whenever it changed, and the repair run again ends it with every record once.
TEST_F(AccountRepairTest, ARepairKilledAtAnyPointCanBeRunAgain) {
    const std::string damaged = patch(at(2, 9), "  15x0.00 ")(healthy_);
    writeBytes(path("CONTO.DBF"), damaged);
    const auto before = folder();
    for (const auto loss :
         {storage_testing::PowerLoss::None, storage_testing::PowerLoss::DropAll}) {
        long points = 0;
        for (long killAt = 1;; ++killAt, ++points) {
            for (const auto& [name, bytes] : folder())
                fs::remove(path(name));
            for (const auto& [name, bytes] : before)
                writeBytes(path(name), bytes);
            storage_testing::Child child([&] {
                storage_testing::FaultyFileLayer layer(killAt, storage_testing::killNow, loss);
                support::guarded([&] { accounts::repairAccount(base_); });
            });
            const bool finished = child.wait() == 0;
            const std::string when =
                std::to_string(static_cast<int>(loss)) + " at " + std::to_string(killAt);
            auto after = folder();
            EXPECT_TRUE(after["CONTO.DBF"] == damaged || after["CONTO_COPIA.DBF"] == damaged)
                << when << ": the account changed without its copy";
            port.clear();
            std::optional<accounts::RepairReport> report;
            EXPECT_TRUE(support::guarded([&] { report = accounts::repairAccount(base_); })) << when;
            EXPECT_EQ(openedNotes(), (std::vector<std::string>{"primo", "terzo"})) << when;
            ASSERT_TRUE(fs::exists(path("CONTO_SCARTI.DBF"))) << when;
            EXPECT_EQ(rejects().size(), 1u) << when;
            if (finished) break;
        }
        EXPECT_GE(points, 18);
    }
}

}  // namespace
