#include "commercial/feriados.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}};
    db::Database &db = t.db();

    void feriado(int company, QDate date, const QString &description, const QString &type = u"N"_s)
    {
        db.exec(u"INSERT INTO TFERIADO (COD_EMP, DATA, DESCRICAO, TIPO, COD_CID) VALUES"
                " (?, ?, ?, ?, 0)"_s,
                {company, date, description, type});
    }
    QStringList holidays(int company, int year)
    {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT DATA, DESCRICAO FROM TFERIADO WHERE COD_EMP = ? AND"
                              " DATA >= ? AND DATA <= ? ORDER BY DATA, DESCRICAO"_s,
                              {company, QDate(year, 1, 1), QDate(year, 12, 31)});
        while (q.next())
            out << db::toDate(q.value(0)).toString(u"dd/MM"_s) + u' ' + q.value(1).toString();
        return out;
    }
};

} // namespace

TEST(ValidaAnosCopiaFeriado, RequiresTwoFourDigitYearsInOrder)
{
    struct Case {
        const char *de;
        const char *para;
        const char *message;
        int field;
    };
    const Case cases[] = {
        {"2024", "2023", "Ano inicial maior que ano final!", 2},
        {"2024", "2024", "", 0},
        {"2023", "2025", "", 0},
        {"", "2024", "Informe o ano com 4 dígitos!", 1},
        {"24", "2024", "Informe o ano com 4 dígitos!", 1},
        {"2024", "", "Informe o ano com 4 dígitos!", 2},
        {"2024", "25", "Informe o ano com 4 dígitos!", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.de) + " -> " + c.para);
        int field = -1;
        EXPECT_EQ(
            ValidaAnosCopiaFeriado(QString::fromUtf8(c.de), QString::fromUtf8(c.para), &field),
            QString::fromUtf8(c.message));
        EXPECT_EQ(field, c.field);
    }
}

// Same day and month, 29/02 to 28/02, dates already taken skipped, other companies and years
// untouched.
TEST(CopiaFeriados, CopiesTheCompanysYearSkippingTakenDates)
{
    Fixture f;
    f.feriado(1, QDate(2024, 1, 1), u"CONFRATERNIZACAO"_s);
    f.feriado(1, QDate(2024, 2, 29), u"BISSEXTO"_s, u"M"_s);
    f.feriado(1, QDate(2024, 11, 15), u"REPUBLICA"_s);
    f.feriado(1, QDate(2023, 12, 25), u"NATAL"_s);
    f.feriado(1, QDate(2025, 11, 15), u"JA EXISTE"_s);
    f.feriado(2, QDate(2024, 4, 21), u"OUTRA EMPRESA"_s);

    EXPECT_EQ(CopiaFeriados(f.db, 1, 2024, 2025), 2);
    EXPECT_EQ(f.holidays(1, 2025), (QStringList{u"01/01 CONFRATERNIZACAO"_s, u"28/02 BISSEXTO"_s,
                                                u"15/11 JA EXISTE"_s}));
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO FROM TFERIADO WHERE COD_EMP = 1 AND DATA = ?"_s,
                          {QDate(2025, 2, 28)})
                  .toString(),
              u"M"_s);
    EXPECT_TRUE(f.holidays(2, 2025).isEmpty());
    // Copying again adds nothing.
    EXPECT_EQ(CopiaFeriados(f.db, 1, 2024, 2025), 0);
}

TEST(CopiaFeriados, ServerRoutineUsesTheCompanyPassed)
{
    Fixture f;
    f.feriado(1, QDate(2024, 9, 7), u"INDEPENDENCIA"_s);
    f.feriado(3, QDate(2024, 10, 12), u"APARECIDA"_s);
    SP_ERP_COPIA_FERIADO(f.db, 2024, 2026, 3);
    EXPECT_EQ(f.holidays(3, 2026), QStringList{u"12/10 APARECIDA"_s});
    EXPECT_TRUE(f.holidays(1, 2026).isEmpty());
}
