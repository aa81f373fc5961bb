#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "shell/database_upgrade.h"
#include "shell/shell_schemas.h"
#include "framework/testing/test_database.h"

#include <QMap>

#include <gtest/gtest.h>

#include <optional>
#include <span>

using namespace tarvo;
using namespace Qt::StringLiterals;

// Every area's schema.sql, registered as the program registers them, applies on the test's engine
// and applies again without change (an existing database brought up to date).
TEST(WholeSchema, AppliesOnBothEnginesAndAgain)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema, shell::registerAreaSchemas});
    db::applySchema(t.db());
    for (const char *table : {"TEMPRESA", "TCPG_ITENS", "VD_TIPOMOVTO", "CX_PORTADOR_USUARIO",
                              "CP_CUSTOS", "VD_LISTAPRECO", "NF_LANC", "PDAS_CONFIG"}) {
        ASSERT_NE(db::findTable(QString::fromLatin1(table)), nullptr) << table;
        t.db().exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
    }
}

// A database of an earlier version whose cash holders keep their bank as an integer: the
// program's upgrade at start turns it into the three digits with their leading zeros.
TEST(WholeSchema, TheUpgradeAtStartKeepsTheHoldersBankAsThreeDigits)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema, shell::registerAreaSchemas});
    db::Database &db = t.db();
    db.exec(QStringLiteral("DROP TABLE CX_PORTADOR"));
    db.exec(QStringLiteral("CREATE TABLE CX_PORTADOR (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER"
                           " NOT NULL, COD_PORT INTEGER NOT NULL, DESCRICAO VARCHAR(10), COD_BAN"
                           " INTEGER, PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT))"));
    db.exec(QStringLiteral("INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO,"
                           " COD_BAN) VALUES (1, 1, 1, 'BRASIL', 1)"));
    db.exec(QStringLiteral("UPDATE TARVO_ESQUEMA SET VERSAO = 'anterior'"));
    ASSERT_TRUE(shell::bringDatabaseUpToDate(db));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COD_BAN FROM CX_PORTADOR WHERE COD_PORT = 1"))
                  .toString(),
              QStringLiteral("001"));
    EXPECT_EQ(db::storedSchemaVersion(db), db::schemaVersion());
    EXPECT_FALSE(shell::bringDatabaseUpToDate(db));
}

namespace {

// The columns that keep who wrote or changed a row by the user's name.
const char *const kUserStamps[][2] = {
    {"PV_PEDIDO", "USUARIO"},
    {"PV_PEDIDO", "USU_DESBLOQ"},
    {"PV_PED_ITEM", "USU_DESBLOQ"},
    {"PV_PED_ITEM", "USUARIO_CORTE"},
    {"PV_PED_ITEM", "USUARIO_SUB"},
    {"PV_PED_ITEM_VOLUMES", "USUARIO_CODEBAR"},
    {"NF_RESS_271_2000", "USUARIO_ALTER"},
    {"TCLIENTES", "USUARIO_INATIVACAO"},
    {"VD_LOTE_CADPED", "USUARIO_ALTER"},
    {"VD_LOTE_CADPED", "USR_FIN_CAR"},
    {"VD_LOTE_CADPED_INU", "USUARIO"},
    {"CR_TITULO_CANC_BX", "USU_CANC_BX"},
    {"VD_LOTE_CADPED_CONF", "USUARIO_CODEBAR"},
    {"LG_FUNCIONARIO_SEPARACAO", "USUARIO_CODEBAR"},
    {"LG_TABELA_FRETE", "USUARIO_CAD"},
    {"LG_TABELA_FRETE", "USUARIO_ALT"},
    {"LG_LANC_EVENTO_VEICULO", "USUARIO"},
    {"CE_MOVIM", "USUARIO_INC"},
    {"CE_MOVIM", "USUARIO_ALT"},
    {"CP_TITULOS", "USUARIO_INC"},
    {"CP_TITULOS_EXC", "USUARIO_EXC"},
    {"CP_TITULOS_CANC_BX", "USUARIO"},
    {"CE_PRODUTOS", "USUARIO_CADASTRO"},
    {"CE_PRODUTOS", "USUARIO_ULT_INV"},
    {"CE_PRODUTOS", "USUARIO_INATIVACAO"},
    {"CE_LOTEVALIDADE", "USR_CADASTRO"},
    {"CE_LOTEVALIDADE", "USR_ALTERACAO"},
};

// The columns that take a seller's name as well as a user's: a handheld order's capture stamps
// its entry, and its cancellation by the automatic cut, with the seller's name, and the order's
// first audit row takes the name it was entered under.
const char *const kSellerStamps[][2] = {
    {"PV_PEDIDO", "USUARIO_CANCEL"},
    {"PV_PEDIDO", "USUARIO_CADASTRO"},
    {"PV_PEDIDO_AUDITORIA", "USUARIO"},
};

// One row of the table with only its key and required columns, and the stamps set to `value`.
void insertStampedRow(db::Database &db, const db::TableDef &table, const QStringList &stamps,
                      const QString &value)
{
    QStringList names = stamps;
    QVariantList values(stamps.size(), value);
    for (const db::ColumnDef &c : table.columns) {
        const bool required = table.primaryKey.contains(c.name) ||
                              c.definition.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive);
        if (!required || stamps.contains(c.name) || c.type == QLatin1String("IDENTITY"))
            continue;
        names << c.name;
        switch (c.kind) {
        case db::ColumnKind::Date:
            values << QDate(2026, 12, 1);
            break;
        case db::ColumnKind::Timestamp:
            values << QDateTime(QDate(2026, 12, 1), QTime(8, 0));
            break;
        case db::ColumnKind::Text:
            values << QStringLiteral("1");
            break;
        default:
            values << 1;
        }
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table.name, names.join(QStringLiteral(", ")),
                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            values);
}

using Stamps = std::span<const char *const[2]>;

// A database of a version whose columns were as long as `old`: the upgrade at start widens them
// to the length of `whole`, keeping what they hold, and `whole` is then written whole on either
// engine.
void expectTheUpgradeWidens(tarvo::testing::TestDatabase &t, Stamps stamps, const QString &old,
                            const QString &whole)
{
    db::Database &db = t.db();
    if (db.engine() == db::Engine::Postgres) {
        // PostgreSQL changes no column a view reads; the upgrade makes the views again.
        db.exec(u"SET client_min_messages = warning"_s);
        for (const QString &view : db::declaredViewNames())
            db.exec(QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(view));
        // SQLite keeps any text whatever the length declared: its old columns are as they were.
        for (const auto &[table, column] : stamps)
            db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                        .arg(QLatin1String(table), QLatin1String(column))
                        .arg(old.size()));
    }
    QMap<QString, QStringList> stampsByTable;
    for (const auto &[table, column] : stamps) {
        EXPECT_EQ(db::columnLength(QLatin1String(table), QLatin1String(column)), whole.size())
            << table << "." << column;
        stampsByTable[QLatin1String(table)] << QLatin1String(column);
    }
    for (auto it = stampsByTable.cbegin(); it != stampsByTable.cend(); ++it) {
        const db::TableDef *declared = db::findTable(it.key());
        ASSERT_NE(declared, nullptr) << it.key().toStdString();
        insertStampedRow(db, *declared, it.value(), old);
    }
    db.exec(u"UPDATE TARVO_ESQUEMA SET VERSAO = 'anterior'"_s);
    ASSERT_TRUE(shell::bringDatabaseUpToDate(db));

    for (const auto &[table, column] : stamps) {
        const QString select =
            QStringLiteral("SELECT %2 FROM %1").arg(QLatin1String(table), QLatin1String(column));
        EXPECT_EQ(db.scalar(select).toString(), old) << table << "." << column;
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ?")
                    .arg(QLatin1String(table), QLatin1String(column)),
                {whole});
        EXPECT_EQ(db.scalar(select).toString(), whole) << table << "." << column;
    }
}

// The same for stamps of 20 characters widened to the width of the names they take
// (`nameTable`.NOME), `name` being a name of that whole width.
void expectTheUpgradeWidensTheStamps(Stamps stamps, const QString &nameTable, const QString &name)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema, shell::registerAreaSchemas});
    ASSERT_EQ(db::columnLength(nameTable, u"NOME"_s), name.size());
    // 20 characters, what the old column held
    expectTheUpgradeWidens(t, stamps, u"OPERADOR DO ESTOQUE1"_s, name);
}

} // namespace

TEST(WholeSchema, TheUpgradeWidensTheUserStampsToTheUsersName)
{
    expectTheUpgradeWidensTheStamps(kUserStamps, u"TUSUARIOS"_s,
                                    u"MARIA APARECIDA DOS SANTOS LIM"_s);
}

TEST(WholeSchema, TheUpgradeWidensTheSellerStampsToTheSellersName)
{
    expectTheUpgradeWidensTheStamps(kSellerStamps, u"VD_VENDEDOR"_s,
                                    u"FRANCISCO DE ASSIS DA CONCEIÇÃO PEREIRA DOS SANTOS OLIVEIRA"
                                    " REPRESENTAÇÕES COMERCIAIS DO NORTE LTDA."_s);
}

// An order's note of a version whose column held 200 characters: the upgrade widens it to the
// handheld's note (200), a blank and the customer's order note, keeping what it holds.
TEST(WholeSchema, TheUpgradeWidensTheOrdersNoteToTheHandheldsNoteAndTheCustomersWhole)
{
    tarvo::testing::TestDatabase t({app::registerAppSchema, shell::registerAreaSchemas});
    const std::optional<int> customerNote = db::columnLength(u"TCLIENTES"_s, u"OBS_PED_VENDA"_s);
    ASSERT_TRUE(customerNote.has_value());
    const QString handheldNote = u"Entregar pela manhã no portão 2: "_s.leftJustified(200, u'ç');
    const char *const note[][2] = {{"PV_PEDIDO", "OBS"}};
    expectTheUpgradeWidens(t, note, handheldNote,
                           handheldNote + u' ' + QString(*customerNote, u'L'));
}
