#include <cstdio>

#include "storage_fixture.h"

namespace zup::storage_testing {
namespace {

using namespace support;

// Debian's Python modules belong to the system interpreter, whatever python3 is first on PATH.
constexpr const char* kPython = "/usr/bin/python3";

class Interop : public StorageTest {
  protected:
    // Runs a Python script in the test folder and returns what it printed.
    std::string runPython(const std::string& script) {
        writeBytes(path("script.py"), script);
        const std::string command =
            std::string(kPython) + " -W ignore " + path("script.py") + " 2>&1";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
                output.append(buffer, n);
            EXPECT_EQ(::pclose(pipe), 0) << output;
        }
        return output;
    }
};

TEST_F(Interop, DbfreadReadsBackATableWrittenHere) {
    makeMovements("MOV", {});
    WorkArea& a = currentArea();
    a.appendBlank();
    a.setDate("DATA", *Date::fromYmd(2024, 3, 5));
    a.setAmount("IMPORTO", Amount::fromCents(-123456));
    a.setDate("VALUTA", *Date::fromYmd(2024, 3, 7));
    a.setText("CAUSALE", "Assegno emesso");
    a.setText("ASSEGNO", "0001234567");
    a.setText("NOTE", "Caff\xe8 e t\xe8");  // Windows-1252 bytes
    a.appendBlank();
    a.setDate("DATA", *Date::fromYmd(2024, 12, 31));
    a.setAmount("IMPORTO", Amount::fromCents(999999999));
    a.setText("NOTE", "cancellato");
    a.setDeleted(true);
    DBCLOSE();
    const std::string out = runPython(R"(
from dbfread import DBF
t = DBF(')" + path("MOV.DBF") + R"(', encoding='cp1252')
for f in t.fields:
    print(f.name, f.type, f.length, f.decimal_count)
for r in t:
    print('live', *[repr(v) for v in r.values()])
for r in t.deleted:
    print('deleted', r['DATA'], r['IMPORTO'], r['NOTE'])
)");
    EXPECT_EQ(
        out,
        "DATA D 8 0\nIMPORTO N 10 2\nVALUTA D 8 0\nCAUSALE C 25 0\nASSEGNO C 12 0\nNOTE C 40 0\n"
        "live datetime.date(2024, 3, 5) -1234.56 datetime.date(2024, 3, 7) 'Assegno emesso' "
        "'0001234567' 'Caffè e tè'\n"
        "deleted 2024-12-31 9999999.99 cancellato\n");
}

TEST_F(Interop, ATableWrittenByThePythonDbfModuleOpensHere) {
    runPython(R"(
import dbf, datetime
t = dbf.Table(')" +
              path("PY.DBF") + R"(', 'NOME C(20); QTA N(10,2); GIORNO D; SI L',
              dbf_type='db3', codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('caffè', 12.5, datetime.date(2024, 2, 29), True))
t.append(('tè', -3, None, False))
t.append(('via', 0, datetime.date(1999, 12, 31), None))
dbf.delete(t[2])
t.close()
)");
    DBOPEN(false, "PY", "", true, true);
    WorkArea& a = currentArea();
    ASSERT_TRUE(a.used());
    ASSERT_EQ(a.fields().size(), 4u);
    EXPECT_EQ(a.fields()[1].type, 'N');
    EXPECT_EQ(a.fields()[1].decimals, 2);
    EXPECT_EQ(a.lastRec(), 3u);
    EXPECT_EQ(walk(), std::vector<std::uint32_t>({1, 2}));
    a.goTo(1);
    EXPECT_EQ(a.record().text("NOME"), "caff\xe8" + std::string(15, ' '));
    EXPECT_EQ(a.record().amount("QTA"), Amount::fromCents(1250));
    EXPECT_EQ(a.record().date("GIORNO"), *Date::fromYmd(2024, 2, 29));
    EXPECT_TRUE(a.record().logical("SI"));
    a.goTo(2);
    EXPECT_EQ(a.record().amount("QTA"), Amount::fromCents(-300));
    EXPECT_TRUE(a.record().date("GIORNO").isEmpty());
    EXPECT_FALSE(a.record().logical("SI"));
    a.goTo(3);
    EXPECT_TRUE(a.deleted());
}

}  // namespace
}  // namespace zup::storage_testing
