/*
 * Exercises saving, deleting and geocoding customers against a test database, with message boxes
 * scripted and the hand-off to handhelds replaced by a recorder. The fixture creates the schemas,
 * a city, a user and that user's rights; novo() supplies a valid new customer and alteracao()
 * reloads a stored one. A typical test changes a few columns, passes the record to
 * GravaCadastroCliente and compares the refusal, the box texts and the rows written. A customer
 * has to be saved before alteracao() can load it, and edits belong after that load. Geocoding runs
 * against a fake HTTP server or a queue of answers.
 */
#include "sales/cadastro_cliente.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/cadastro_clientes.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/geolocalizador.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "framework/testing/xlsx_reader.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/acesso_modulo_pda.h"
#include "sales/coordenadas_cliente.h"
#include "sales/mix_ideal_cliente.h"
#include "sales/planilhas_cliente.h"
#include "sales/regras_cliente.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The SQL in the fixture spells these two out as 1 and 7, so a change here must be made there as
// well, or the user would lose the rights granted in SetUp.
constexpr int kEmpresa = 1;
constexpr int kUsuario = 7;

class CadastroCliente_ : public ::testing::Test {
protected:
    std::unique_ptr<TestDatabase> t;
    // Filled by modulo.inclui in the order of the calls, so tests can check both who received a
    // customer and in which sequence.
    QList<SP_ERP_INCPDA_CLIENTE_Args> pda;
    // Seller code to handheld id. Seller 3 is the one novo() uses, so saving that customer adds
    // one entry for PDA03 to pda.
    std::map<int, QString> ligados{{3, u"PDA03"_s}, {4, u"PDA04"_s}};
    // Sellers in `ligados` have the module and a handheld; each hand-off is recorded.
    ModuloHandheld modulo{
        .permissao =
            [this](db::Database &, int, int seller) {
                // A seller missing from the map still finds the module enabled, but gets N for the
                // seller and no handheld id.
                const auto it = ligados.find(seller);
                const bool on = it != ligados.end();
                return SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result{
                    .PHAB_MOD_PDA = u"S"_s,
                    .PHAB_VEND_PDA = on ? u"S"_s : u"N"_s,
                    .PVEND_ID_PDA = on ? std::optional<QString>(it->second) : std::nullopt};
            },
        .inclui = [this](db::Database &, const SP_ERP_INCPDA_CLIENTE_Args &args) { pda << args; }};

    void SetUp() override
    {
        // The customer routines reach beyond their own tables: a deletion, for one, looks for
        // orders, invoices and titles. The schemas of those modules therefore have to exist too.
        t = std::make_unique<TestDatabase>(std::initializer_list<void (*)()>{
            app::registerAppSchema, commercial::registerCommercialSchema,
            payables::registerPayablesSchema, receivables::registerReceivablesSchema,
            stock::registerStockSchema, sales::registerSalesSchema,
            invoicing::registerInvoicingSchema, catalogue::registerCatalogueSchema});
        app::registerAuditRoutines();
        db::Database &db = t->db();
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 10,"
                " 'SAO PAULO', 'SP')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 7,"
                " 'MARIA DA SILVA', 'MARIA')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
        direito(1, 6, u"S"_s);
        // Menu 5, item 5 is the right to alter credit data; the credit test sets it to N and
        // expects a refusal.
        direito(5, 5, u"S"_s);
    }

    void direito(int menu, int item, const QString &alterar)
    {
        // Deletes before inserting, so that a test can call this again for the same menu item and
        // replace the right instead of leaving two rows that contradict each other.
        t->db().exec(u"DELETE FROM TUSUARIOS_MENU WHERE COD_EMPRESA = 1 AND COD_USER = 7 AND"
                     " MENU = ? AND ITEM = ?"_s,
                     {menu, item});
        t->db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                     " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', ?, ?, 'S', ?, 'S')"_s,
                     {menu, item, alterar});
    }

    static CadastroCliente novo()
    {
        // Passes the checks of the save as it stands. COD_CLI is 0 because the save draws the
        // code, and TIPO_VENDA is 1 because 0, automatic invoicing, would demand a CFOP. Saving it
        // twice raises the question about a repeated CNPJ, so tests that need several customers
        // change that column.
        CadastroCliente c;
        c.novo = true;
        c.cliente = {{u"COD_EMP"_s, kEmpresa},
                     {u"COD_CLI"_s, 0},
                     {u"RAZAO_SOCIAL"_s, u"MERCADO BOM PRECO LTDA"_s},
                     {u"NOME_FANTASIA"_s, u"BOM PRECO"_s},
                     {u"CNPJ"_s, u"11222333000181"_s},
                     {u"PESSOA_FJ"_s, u"J"_s},
                     {u"IE"_s, u"ISENTO"_s},
                     {u"ENDERECO"_s, u"RUA DAS FLORES"_s},
                     {u"NUMERO"_s, u"100"_s},
                     {u"BAIRRO"_s, u"CENTRO"_s},
                     {u"CEP"_s, u"01001000"_s},
                     {u"CIDADE"_s, 10},
                     {u"UF"_s, u"SP"_s},
                     {u"VENDEDOR"_s, 3},
                     {u"CPG"_s, 1},
                     {u"TIPO_VENDA"_s, u"1"_s},
                     {u"ATIVO"_s, u"S"_s},
                     {u"FLAG"_s, u"S"_s}};
        return c;
    }
    ContextoCliente ctx() const
    {
        // Fixed date and time, so that results do not depend on the day the tests run.
        return {kEmpresa,
                kUsuario,
                u"MARIA DA SILVA"_s,
                u"MARIA"_s,
                QDate(2026, 12, 19),
                QDateTime(QDate(2026, 12, 19), QTime(10, 30, 0)),
                u"12345678"_s,
                modulo};
    }
    int conta(const char *tabela)
    {
        // A table name cannot be bound as a parameter, so it is pasted into the statement; callers
        // pass literals.
        return t->db().scalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabela)).toInt();
    }
    // A stored customer opened for alteration, as the window hands it to the save.
    CadastroCliente alteracao(int codigo)
    {
        CadastroCliente c;
        c.novo = false;
        QSqlQuery q =
            t->db().exec(u"SELECT * FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = ?"_s, {codigo});
        EXPECT_TRUE(q.next());
        for (int i = 0; i < q.record().count(); ++i)
            c.cliente.insert(q.record().fieldName(i).toUpper(), q.value(i));
        // The remembered values are taken from the row as loaded, so that the save can tell an
        // edited document, salesman or address from an untouched one. Set after an edit, they
        // would equal the new values and hide the change.
        c.cnpjLembrado = c.cliente.value(u"CNPJ"_s).toString();
        c.vendedorLembrado = c.cliente.value(u"VENDEDOR"_s).toInt();
        c.enderecoLembrado = TextoEnderecoCliente(c.cliente);
        // Rebuilds the two main addresses from the customer's own columns and does not read
        // TCLIENTES_ENDERECOS, so further addresses stored for the customer would not be in this
        // record.
        c.enderecos = CriaEnderecosPrincipais(c.cliente);
        return c;
    }
    int gravaNovo(CadastroCliente c = novo())
    {
        ScriptedMessages boxes;
        // With nullptr as the geocoder the save looks up no coordinates. If it is refused, the box
        // texts collected above are printed as the reason.
        const ResultadoGravacao r = GravaCadastroCliente(t->db(), c, ctx(), nullptr);
        EXPECT_TRUE(r.gravado) << boxes.texts().join(u" | "_s).toStdString();
        return r.codigo;
    }
};

QString posicao(const char *score, const char *x, const char *y)
{
    // The coordinates are passed as text, not as numbers, so that a case can hold an answer such
    // as -23,55,5 or inf.
    return u"<DadosRet><Ret><endereco>RUA</endereco><score>%1</score><entrada_nome/>"
           "<X>%2</X><Y>%3</Y></Ret></DadosRet>"_s.arg(QLatin1String(score), QLatin1String(x),
                                                       QLatin1String(y));
}

// A geocoder that answers from a queue, for the runs that ask twice.
struct FilaGeo : app::Geolocalizador {
    QList<QString> respostas;
    int pedidos = 0;
    explicit FilaGeo(QList<QString> r) : respostas(std::move(r)) {}
    QByteArray localiza(const QString &, const QString &, const QString &, const QString &,
                        const QString &) override
    {
        // Counts the request even when the queue has run dry and the answer is empty, so one
        // request too many shows up as a wrong count.
        ++pedidos;
        return respostas.isEmpty() ? QByteArray() : respostas.takeFirst().toUtf8();
    }
};

} // namespace

TEST_F(CadastroCliente_, CodeIsOnePlusTheHighestOfAllCompaniesSkippingTheReservedOnes)
{
    // 999998 and 999999 are the reserved codes. With only these two stored the first customer gets
    // 1, not 1000000; code 40 then makes the next one 41 although it belongs to company 2.
    t->db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ) VALUES (2, 999999, '1')"_s);
    t->db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ) VALUES (2, 999998, '2')"_s);
    EXPECT_EQ(gravaNovo(), 1);
    t->db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ) VALUES (2, 40, '3')"_s);
    CadastroCliente outro = novo();
    // Another document than the first customer's, so that the question about a repeated CNPJ does
    // not come up.
    outro.cliente.insert(u"CNPJ"_s, u"52998224725"_s);
    EXPECT_EQ(gravaNovo(outro), 41);
}

// A new customer's code beside a small company's few hundred customers, the reserved codes and
// another company's, never analysed and analysed, in the first run's plan and the reused one:
// the top entry of an index, not every customer of every company.
TEST_F(CadastroCliente_, TheNextCodeIsTheTopEntryOfAnIndex)
{
    db::Database &db = t->db();
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 300)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) SELECT 1, X, 'CLIENTE'"
            " FROM N"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI) VALUES (1, 999998), (2, 999999)"_s);
    tarvo::testing::FillAnotherCompany(db, {u"TCLIENTES"_s});
    db::StatementRecorder gravador;
    // Attached only around the lookup, so the plans examined below are those of the lookup and not
    // of the inserts above.
    db.setStatementRecorder(&gravador);
    {
        db::Transaction tx(db);
        // The highest code that is not reserved belongs to the other company, so the expected
        // result lies above that company's keys instead of being 301.
        EXPECT_EQ(ProximoCodigoCliente(db), tarvo::testing::kAnotherCompanysFirstKey + 2000);
    }
    db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(
        db, gravador.statements(), tarvo::testing::LargeTables(), "next customer code");
}

TEST_F(CadastroCliente_, DocumentChecksRefuseWithTheirMessagesAndWriteNothing)
{
    struct Case {
        const char *documento;
        const char *mensagem;
    };
    // The number of digits picks the check: 11 make a CPF, 14 a CNPJ, and 12 or 13 are neither,
    // hence the general message. 52998224726 and 11.222.333/0001-82 each differ from a valid
    // number only in the last check digit, and the punctuation of the second does not count
    // towards its length.
    const Case cases[] = {
        {"112223330001", "CNPJ ou CPF inválido"},  // 12 digits
        {"1122233300018", "CNPJ ou CPF inválido"}, // 13 digits
        {"52998224726", "CPF inválido"},
        {"11.222.333/0001-82", "CNPJ inválido"},
    };
    for (const Case &k : cases) {
        CadastroCliente c = novo();
        c.cliente.insert(u"CNPJ"_s, QString::fromUtf8(k.documento));
        ScriptedMessages boxes;
        const ResultadoGravacao r = GravaCadastroCliente(t->db(), c, ctx(), nullptr);
        EXPECT_FALSE(r.gravado) << k.documento;
        // The refusal is dereferenced just below, so its absence has to end the test here; an
        // EXPECT would carry on and read a value that is not there.
        ASSERT_TRUE(r.recusa) << k.documento;
        EXPECT_EQ(r.recusa->campo, u"CNPJ"_s);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(k.mensagem)}) << k.documento;
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        // The user's text stays as typed.
        EXPECT_EQ(c.cliente.value(u"CNPJ"_s).toString(), QString::fromUtf8(k.documento));
    }
    EXPECT_EQ(conta("TCLIENTES"), 0);
    EXPECT_EQ(conta("TCLIENTES_ENDERECOS"), 0);
}

TEST_F(CadastroCliente_, DuplicateDocumentsAreAskedAboutExceptTheBlankOnes)
{
    CadastroCliente primeiro = novo();
    primeiro.cliente.insert(u"CNPJ"_s, u"00000000000000"_s);
    gravaNovo(primeiro);
    // 14 zeros: valid check digits, no duplicate question.
    CadastroCliente segundo = novo();
    segundo.cliente.insert(u"CNPJ"_s, u"00000000000000"_s);
    segundo.cliente.insert(u"CEP"_s, u"02002000"_s);
    EXPECT_EQ(gravaNovo(segundo), 2);

    gravaNovo(); // 11222333000181 as customer 3
    CadastroCliente repetido = novo();
    ScriptedMessages boxes;
    // Queued before the save, since the question comes up during it. The No ends the save, which
    // is why the count stays at 3.
    boxes.answerNo();
    const ResultadoGravacao r = GravaCadastroCliente(t->db(), repetido, ctx(), nullptr);
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Encontrado cliente com o mesmo CNPJ - Verifique: \rCliente :3 BOM"
                          " PRECO . Deseja prosseguir mesmo assim? "_s});
    EXPECT_EQ(conta("TCLIENTES"), 3);
}

TEST_F(CadastroCliente_, ACpfWithoutIeSavesAsExempt)
{
    CadastroCliente c = novo();
    // The punctuation is dropped on saving, and PESSOA_FJ is expected to become F although novo()
    // says J: the kind of person follows from the document.
    c.cliente.insert(u"CNPJ"_s, u"529.982.247-25"_s);
    c.cliente.insert(u"IE"_s, QString());
    const int codigo = gravaNovo(c);
    QSqlQuery q =
        t->db().exec(u"SELECT CNPJ, PESSOA_FJ, IE FROM TCLIENTES WHERE COD_CLI = ?"_s, {codigo});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"52998224725"_s);
    EXPECT_EQ(q.value(1).toString(), u"F"_s);
    EXPECT_EQ(q.value(2).toString(), u"ISENTO"_s);
}

TEST_F(CadastroCliente_, FieldChecksStopTheSaveOnTheirPage)
{
    struct Case {
        const char *name;
        QVariantMap changes;
        const char *mensagem;
        const char *pagina;
        const char *campo;
    };
    // Each entry spoils novo() in one respect and names the page and field that the refusal must
    // point to. In the first, VENDEDOR is already 3, so setting VENDEDOR3 to 3 repeats the first
    // salesman.
    const Case cases[] = {
        {"salesman 3 equals salesman 1",
         {{u"VENDEDOR3"_s, 3}},
         "Os vendedores devem ser diferentes!",
         "Comercial",
         "VENDEDOR3"},
        {"credit limit 0",
         {{u"CLIVLRLIMCRD"_s, 0.0}, {u"CLIDATVLDLIMCRD"_s, QDate(2027, 1, 1)}},
         "Valor do limite de crédito deve ser maior que zero!",
         "Crédito",
         "CLIVLRLIMCRD"},
        {"half a delivery window",
         {{u"HORARIO_ENTREGA_1"_s, u"08:00"_s}},
         "Complete o 1º Intervalo de Entrega!",
         "Logística",
         "HORARIO_ENTREGA_1"},
        {"automatic invoice without CFOP",
         {{u"TIPO_VENDA"_s, u"0"_s}},
         "CFOP deve ser preenchido quando selecionado geração automática de NF !",
         "Fiscal",
         "CFOP"},
        {"SUFRAMA of 7 digits",
         {{u"INSCRICAO_SUFRAMA"_s, 1234567}},
         "Inscrição SUFRAMA deve possuir 8 ou 9 dígitos!",
         "Fiscal",
         "INSCRICAO_SUFRAMA"},
    };
    for (const Case &k : cases) {
        CadastroCliente c = novo();
        // insert() replaces a value that novo() already has, such as TIPO_VENDA, and adds one it
        // lacks, such as CFOP's neighbours in the credit and delivery cases.
        for (auto it = k.changes.cbegin(); it != k.changes.cend(); ++it)
            c.cliente.insert(it.key(), it.value());
        ScriptedMessages boxes;
        const ResultadoGravacao r = GravaCadastroCliente(t->db(), c, ctx(), nullptr);
        EXPECT_FALSE(r.gravado) << k.name;
        ASSERT_TRUE(r.recusa) << k.name;
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(k.mensagem)}) << k.name;
        EXPECT_EQ(r.recusa->pagina, QString::fromUtf8(k.pagina)) << k.name;
        EXPECT_EQ(r.recusa->campo, QString::fromUtf8(k.campo)) << k.name;
    }
    EXPECT_EQ(conta("TCLIENTES"), 0);
}

TEST_F(CadastroCliente_, ANewCustomerSavedWithoutAddressesGetsBothMainOnes)
{
    // novo() leaves the address list empty, so the save has to derive both rows from the
    // customer's own address columns: code 1 for delivery and code 2 for billing, each the default
    // of its type.
    const int codigo = gravaNovo();
    QSqlQuery q = t->db().exec(u"SELECT COD_ENDERECO, APELIDO, TIPO, PADRAO, ATIVO, ENDERECO, CEP,"
                               " COD_CID FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND"
                               " COD_CLI = ? ORDER BY COD_ENDERECO"_s,
                               {codigo});
    QStringList rows;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 8; ++i)
            r << q.value(i).toString();
        rows << r.join(u'|');
    }
    EXPECT_EQ(rows, (QStringList{u"1|PRINCIPAL - ENTREGA|E|S|S|RUA DAS FLORES|01001000|10"_s,
                                 u"2|PRINCIPAL - COBRANÇA|C|S|S|RUA DAS FLORES|01001000|10"_s}));
}

TEST_F(CadastroCliente_, TwoDefaultDeliveryAddressesStopTheSaveWithNothingWritten)
{
    CadastroCliente c = novo();
    c.enderecos = CriaEnderecosPrincipais(c.cliente);
    // The first address is the main delivery one and already a default. Its copy under code 3
    // gives delivery two defaults while billing keeps one, so the message ends in (Entrega).
    EnderecoCliente outra = c.enderecos.first();
    outra.codigo = 3;
    outra.apelido = u"DEPOSITO"_s;
    outra.padrao = u"S"_s;
    c.enderecos << outra;
    ScriptedMessages boxes;
    const ResultadoGravacao r = GravaCadastroCliente(t->db(), c, ctx(), nullptr);
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não é possível deixar dois endereços do mesmo tipo como"
                                         " padrão! Verifique o cadastro antes de continuar!"
                                         " (Entrega)"_s});
    EXPECT_EQ(r.recusa->pagina, u"Endereços"_s);
    EXPECT_EQ(conta("TCLIENTES"), 0);
    EXPECT_EQ(conta("TCLIENTES_ENDERECOS"), 0);
    // A refused save must not reach the handhelds either, although seller 3 has one.
    EXPECT_TRUE(pda.isEmpty());
}

TEST_F(CadastroCliente_, AddressBookEditsKeepTheMainAddressesTied)
{
    QList<EnderecoCliente> e = CriaEnderecosPrincipais(novo().cliente);
    for (int codigo : {3, 4, 5}) {
        // Copies of the main delivery address, so the list holds delivery addresses 1, 3, 4 and 5
        // beside billing address 2. They are marked as not default to leave one default per type.
        EnderecoCliente x = e.first();
        x.codigo = codigo;
        x.padrao = u"N"_s;
        e << x;
    }
    // Copying delivery address 3 when the last is 5 makes billing address 6, not default.
    EXPECT_EQ(CopiaEndereco(e, 3), 6);
    EXPECT_EQ(e.last().tipo, u"C"_s);
    EXPECT_EQ(e.last().padrao, u"N"_s);
    // An empty result means that nothing was copied; on success the function returns the new
    // address's code, as with the 6 above.
    EXPECT_FALSE(CopiaEndereco(e, 2));
    const auto recusa = MoveEndereco(e, 2);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, u"Os endereços de código 1 e 2 estão vinculados ao endereço"
                                " principal. Movimentação não permitida!"_s);
    // The result is a refusal, so a true value means that address 1 was not removed. MoveEndereco
    // and ValidaEnderecosPadrao answer in the same way.
    EXPECT_TRUE(RemoveEndereco(e, 1));
    // Address 4 stands at index 3. Making it the default must take the mark from address 1 at
    // index 0, so that delivery again has a single default and the validation that follows finds
    // nothing to refuse.
    DefinePadrao(e, 4);
    EXPECT_EQ(e.at(0).padrao, u"N"_s);
    EXPECT_EQ(e.at(3).padrao, u"S"_s);
    EXPECT_FALSE(ValidaEnderecosPadrao(e));
}

TEST_F(CadastroCliente_, AChangeOfSalesmanQueuesTheCustomerForBothHandhelds)
{
    const int codigo = gravaNovo();
    EXPECT_EQ(pda.size(), 1);
    // Creating the customer has already queued it for PDA03; clearing the list leaves only what
    // the alteration adds.
    pda.clear();
    CadastroCliente c = alteracao(codigo);
    c.cliente.insert(u"VENDEDOR"_s, 4);
    ScriptedMessages boxes;
    ASSERT_TRUE(GravaCadastroCliente(t->db(), c, ctx(), nullptr).gravado);
    ASSERT_EQ(pda.size(), 2);
    // The former salesman's handheld comes first, with PALT_VEND at 1, and the new salesman's
    // second, with 0. Both entries are needed because the customer leaves one device and appears
    // on the other.
    EXPECT_EQ(pda.at(0).PID_PDA, u"PDA03"_s);
    EXPECT_EQ(pda.at(0).PALT_VEND, 1);
    EXPECT_EQ(pda.at(1).PID_PDA, u"PDA04"_s);
    EXPECT_EQ(pda.at(1).PALT_VEND, 0);
    EXPECT_EQ(pda.at(1).PCOD_CLI, codigo);
    // The alteration left its audit row.
    EXPECT_EQ(t->db()
                  .scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR' AND"
                          " TABELA = 'TCLIENTES' AND ROTINA = 'UF_frmClientes'"_s)
                  .toInt(),
              1);
}

TEST_F(CadastroCliente_, WithoutTheCreditRightTheCreditColumnsStayAsStored)
{
    const int codigo = gravaNovo();
    // Withdrawn only after the customer has been created, so that the refusal below concerns the
    // alteration alone.
    direito(5, 5, u"N"_s);
    CadastroCliente c = alteracao(codigo);
    c.cliente.insert(u"CLIVLRLIMCRD"_s, 5000.0);
    c.cliente.insert(u"CLIDATVLDLIMCRD"_s, QDate(2027, 6, 30));
    // The name changes together with the credit columns to show that the refusal stops the whole
    // save: the stored name must stay as it was, not be updated on its own.
    c.cliente.insert(u"RAZAO_SOCIAL"_s, u"MERCADO NOVO LTDA"_s);
    ScriptedMessages boxes;
    const ResultadoGravacao r = GravaCadastroCliente(t->db(), c, ctx(), nullptr);
    EXPECT_FALSE(r.gravado);
    EXPECT_EQ(boxes.texts(), QStringList{u"Usuário sem permissão para alterar os dados de crédito"
                                         " do cliente."_s});
    QSqlQuery q = t->db().exec(u"SELECT CLIVLRLIMCRD, CLIDATVLDLIMCRD, RAZAO_SOCIAL FROM TCLIENTES"
                               " WHERE COD_CLI = ?"_s,
                               {codigo});
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toString(), u"MERCADO BOM PRECO LTDA"_s);
    // Ends the read before the next save writes to the same table.
    q.finish();

    // Other columns still save without the right.
    CadastroCliente so = alteracao(codigo);
    // Loaded afresh, so the credit columns equal the stored ones. The same change of name that was
    // refused together with them now goes through.
    so.cliente.insert(u"RAZAO_SOCIAL"_s, u"MERCADO NOVO LTDA"_s);
    ScriptedMessages again;
    EXPECT_TRUE(GravaCadastroCliente(t->db(), so, ctx(), nullptr).gravado);
}

TEST_F(CadastroCliente_, PostsAreNumberedAboveTheGreatestStoredNumber)
{
    const int codigo = gravaNovo();
    t->db().exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, MSG)"
                 " VALUES (1, ?, 7, 0, 'DO PALM')"_s,
                 {codigo});
    CadastroCliente c = alteracao(codigo);
    const QDateTime quando(QDate(2026, 12, 19), QTime(9, 0));
    // The numbers given here are not kept. The posts are numbered in list order, not by date,
    // starting above the stored 7: the two with 7 become 8 and 9, and the one with 0 becomes 10
    // although it is the oldest. The rows expected below include no 7, so the stored post gives
    // way to the list.
    c.posts = {PostCliente{7, quando.addSecs(60), u"SEGUNDO"_s, {}, {}},
               PostCliente{7, quando, u"PRIMEIRO"_s, {}, {}},
               PostCliente{0, quando.addDays(-1), u"DO PALM"_s, {}, u"JOAO"_s}};
    ScriptedMessages boxes;
    ASSERT_TRUE(GravaCadastroCliente(t->db(), c, ctx(), nullptr).gravado);
    QSqlQuery q = t->db().exec(u"SELECT COD_MSG, MSG FROM TCLIENTES_RELACIONAMENTO WHERE"
                               " COD_CLI = ? ORDER BY COD_MSG"_s,
                               {codigo});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u' ' + q.value(1).toString();
    EXPECT_EQ(rows, (QStringList{u"8 SEGUNDO"_s, u"9 PRIMEIRO"_s, u"10 DO PALM"_s}));
}

TEST_F(CadastroCliente_, DeleteRefusesCustomersWithDocumentsAndTakesTheSideRowsOtherwise)
{
    const int comPedido = gravaNovo();
    CadastroCliente outro = novo();
    // A document of its own lets this customer be saved without the question about a repeated
    // CNPJ.
    outro.cliente.insert(u"CNPJ"_s, u"52998224725"_s);
    outro.cliente.insert(u"CEP"_s, u"03003000"_s);
    const int livre = gravaNovo(outro);
    // A side row for the customer that can be deleted; it has to disappear together with the
    // customer.
    t->db().exec(u"INSERT INTO TCLIENTES_LEIS (COD_EMP, COD_CLI, COD_LEI) VALUES (1, ?, 5)"_s,
                 {livre});
    t->db().exec(
        u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI) VALUES (1, 1, 1, ?)"_s,
        {comPedido});
    ScriptedMessages boxes;
    const auto recusa = ExcluiCadastroCliente(t->db(), comPedido, u"img"_s, ctx());
    ASSERT_TRUE(recusa);
    EXPECT_EQ(boxes.texts(), QStringList{u"Cliente possui pedidos, notas fiscais ou títulos e não"
                                         " pode ser excluído."_s});
    // The result is a refusal here too, so a false value means that the customer was deleted.
    EXPECT_FALSE(ExcluiCadastroCliente(t->db(), livre, u"img"_s, ctx()));
    EXPECT_EQ(conta("TCLIENTES"), 1);
    // These two are the main addresses of the customer with the order, which the refused deletion
    // must leave alone.
    EXPECT_EQ(conta("TCLIENTES_ENDERECOS"), 2);
    EXPECT_EQ(conta("TCLIENTES_LEIS"), 0);
    EXPECT_EQ(
        t->db().scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s).toInt(), 1);
}

TEST_F(CadastroCliente_, GeocodingReadsTheAnswerWithoutTheWorkstationsLocale)
{
    tarvo::testing::FakeHttpServer server;
    app::CurlGeolocalizador geo(server.baseAddress(), 5);
    const AutorCoordenadas autor{u"19/12/2026 10:30:00"_s, u"MARIA DA SILVA"_s, u"12345678"_s};
    // Opening of the log text for runs that store no complete position; a successful run is logged
    // with "Atualizado em" instead.
    const QString em = u"Em: 19/12/2026 10:30:00, por: MARIA DA SILVA\r. LOG: "_s;
    struct Case {
        const char *name;
        QList<QString> answers; // first request, then the one by CEP
        const char *cep;
        // True as long as the run met no error. Finding no exact position is not an error, so two
        // of the cases expect true with empty coordinates.
        bool ok;
        // An empty value means that the column must be left without a coordinate. Latitude is
        // converted first: when it is bad, both stay empty, but when only the longitude is bad the
        // latitude already read is kept, as in the cases that expect -23.5 alone.
        QVariant latitude, longitude;
        QString log;
        int requests;
    };
    // An APPROXIMATE answer is not used. With a CEP it leads to a second request, whose exact
    // answer then counts; without a CEP the run ends after one request. Text that is no number and
    // numbers outside the range of a latitude or longitude are errors, and the log quotes the text
    // as received.
    const Case cases[] = {
        {"exact answer",
         {posicao("EXACT", "-23.5505", "-46.6333")},
         "01001000",
         true,
         -23.5505,
         -46.6333,
         u"Atualizado em: 19/12/2026 10:30:00, por: MARIA DA SILVA"_s,
         1},
        {"approximate without CEP",
         {posicao("APPROXIMATE", "-23.5", "-46.6")},
         "",
         true,
         {},
         {},
         em + u"Valores de LATITUDE e LONGITUDE retornaram vazios."_s,
         1},
        {"approximate, then exact by CEP",
         {posicao("APPROXIMATE", "-23.5", "-46.6"), posicao("EXACT", "-23.55", "-46.63")},
         "01001000",
         true,
         -23.55,
         -46.63,
         u"Atualizado em: 19/12/2026 10:30:00, por: MARIA DA SILVA"_s,
         2},
        {"approximate repeated by CEP",
         {posicao("APPROXIMATE", "-23.5", "-46.6"), posicao("APPROXIMATE", "-23.5", "-46.6")},
         "01001000",
         true,
         {},
         {},
         em + u"Valores de LATITUDE e LONGITUDE retornaram vazios."_s,
         2},
        {"not a number",
         {posicao("EXACT", "-23,55,5", "-46.6")},
         "01001000",
         false,
         {},
         {},
         em + u"ERRO ao converter valor de LATITUDE: \"-23,55,5\" ! Msg.Original: '-23,55,5'"
              " não é um número válido"_s,
         1},
        {"a latitude past the pole",
         {posicao("EXACT", "1e308", "-46.6")},
         "01001000",
         false,
         {},
         {},
         em + u"ERRO ao converter valor de LATITUDE: \"1e308\" ! Msg.Original: '1e308'"
              " não é uma latitude (de -90 a 90)"_s,
         1},
        {"a longitude that is no number",
         {posicao("EXACT", "-23.5", "inf")},
         "01001000",
         false,
         -23.5,
         {},
         em + u"ERRO ao converter valor de LONGITUDE: \"inf\" ! Msg.Original: 'inf'"
              " não é um número válido"_s,
         1},
        {"a longitude past the antimeridian",
         {posicao("EXACT", "-23.5", "999.5")},
         "01001000",
         false,
         -23.5,
         {},
         em + u"ERRO ao converter valor de LONGITUDE: \"999.5\" ! Msg.Original: '999.5'"
              " não é uma longitude (de -180 a 180)"_s,
         1},
    };
    for (const Case &k : cases) {
        // The server serves all the cases and its counter goes on rising, so the requests made so
        // far are deducted at the end.
        const int antes = server.requests();
        QVariantMap cliente = novo().cliente;
        cliente.insert(u"CEP"_s, QString::fromLatin1(k.cep));
        // One answer goes through the HTTP client; two (the fake HTTP server answers every
        // request alike) through a queue of answers.
        server.script(200, k.answers.first().toUtf8());
        FilaGeo fila{k.answers};
        // The two geocoders are different types derived from one base, and the conditional needs
        // the cast to give both branches that base type.
        app::Geolocalizador &servidor =
            k.answers.size() > 1 ? static_cast<app::Geolocalizador &>(fila) : geo;
        ScriptedMessages boxes;
        const bool ok =
            AtualizaCoordenadasCliente(t->db(), servidor, kEmpresa, cliente, autor, false);
        EXPECT_EQ(ok, k.ok) << k.name;
        EXPECT_EQ(cliente.value(u"LATITUDE"_s).isNull(), k.latitude.isNull()) << k.name;
        EXPECT_EQ(cliente.value(u"LATITUDE"_s).toDouble(), k.latitude.toDouble()) << k.name;
        EXPECT_EQ(cliente.value(u"LONGITUDE"_s).toDouble(), k.longitude.toDouble()) << k.name;
        EXPECT_EQ(cliente.value(u"LOG_COORDENADAS"_s).toString(), k.log) << k.name;
        // Only one of the two geocoders is asked in a case, so the other adds 0 to the sum.
        EXPECT_EQ(server.requests() - antes + fila.pedidos, k.requests) << k.name;
        EXPECT_TRUE(boxes.empty()) << k.name; // silent runs only log
    }
}

TEST_F(CadastroCliente_, TheSaveStoresTheGeocodedNumberAndSendsTheAddressWithoutAmpersands)
{
    tarvo::testing::FakeHttpServer server;
    server.script(200, posicao("EXACT", "-23.5505", "-46.6333").toUtf8());
    app::CurlGeolocalizador geo(server.baseAddress(), 5);
    CadastroCliente c = novo();
    // A bare ampersand would end the parameter in the query string. The address is expected to
    // arrive with the letter E in its place, as RUA%20A%20E%20B.
    c.cliente.insert(u"ENDERECO"_s, u"RUA A & B"_s);
    ScriptedMessages boxes;
    const ResultadoGravacao r = GravaCadastroCliente(t->db(), c, ctx(), &geo);
    ASSERT_TRUE(r.gravado) << boxes.texts().join(u'|').toStdString();
    QSqlQuery q = t->db().exec(u"SELECT LATITUDE, LONGITUDE, MOT_ALTERACAO FROM TCLIENTES"
                               " WHERE COD_CLI = ?"_s,
                               {r.codigo});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), -23.5505);
    EXPECT_EQ(q.value(1).toDouble(), -46.6333);
    // The first address of a new customer is recorded as a change of address as well.
    EXPECT_EQ(q.value(2).toString(), u"ALTERAÇÃO DE ENDEREÇO"_s);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(server.lastRequest().contains("endereco=RUA%20A%20E%20B"))
        << server.lastRequest().constData();
    // The record holds only city code 10, so the name sent has to come from TCIDADES.
    EXPECT_TRUE(server.lastRequest().contains("cidade=SAO%20PAULO"));
}

TEST_F(CadastroCliente_, OnlyAChangedMainAddressAsksTheGeocoder)
{
    // Saved without a geocoder, so the customer has no coordinates. The first alteration below
    // must still make no request: what counts is a changed main address, not a missing position.
    const int codigo = gravaNovo();
    tarvo::testing::FakeHttpServer server;
    server.script(200, posicao("EXACT", "-23.5505", "-46.6333").toUtf8());
    app::CurlGeolocalizador geo(server.baseAddress(), 5);
    CadastroCliente complemento = alteracao(codigo);
    // The complement is not part of the address text that is remembered, as END_ANTERIOR shows
    // further down, so this edit does not count as a change of address.
    complemento.cliente.insert(u"COMPLEMENTO"_s, u"SALA 2"_s);
    ScriptedMessages boxes;
    ASSERT_TRUE(GravaCadastroCliente(t->db(), complemento, ctx(), &geo).gravado);
    EXPECT_EQ(server.requests(), 0);
    // Loaded again after the first alteration, so that it starts from the stored row. Changing the
    // number from 100 to 200 alters the main address, and END_ANTERIOR must then hold the text
    // with the old 100.
    CadastroCliente numero = alteracao(codigo);
    numero.cliente.insert(u"NUMERO"_s, u"200"_s);
    ASSERT_TRUE(GravaCadastroCliente(t->db(), numero, ctx(), &geo).gravado);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(t->db()
                  .scalar(u"SELECT END_ANTERIOR FROM TCLIENTES WHERE COD_CLI = ?"_s, {codigo})
                  .toString(),
              u"RUA DAS FLORES, 100 CEP:01001000 Cód.Cidade: 10 UF: SP"_s);
}

TEST_F(CadastroCliente_, TheRunOverTheListStopsAtTheFirstFailingCustomer)
{
    QList<int> codigos;
    for (const char *cnpj : {"11222333000181", "52998224725", "00000000000000"}) {
        CadastroCliente c = novo();
        c.cliente.insert(u"CNPJ"_s, QString::fromLatin1(cnpj));
        // Gives the customers the CEPs 11111111, 22222222 and 33333333, since the list grows by
        // one code in each round.
        c.cliente.insert(u"CEP"_s, QString::number(codigos.size() + 1).repeated(8));
        codigos << gravaNovo(c);
    }
    tarvo::testing::FakeHttpServer server;
    server.script(200, posicao("EXACT", "-23.1", "-46.1").toUtf8());
    app::CurlGeolocalizador geo(server.baseAddress(), 5);
    int feitos = 0;
    // Runs over the first customer only, so that the server can be switched to failure before the
    // other two are tried.
    ASSERT_TRUE(AtualizaCoordenadasClientes(t->db(), geo, kEmpresa, codigos.mid(0, 1),
                                            {u"x"_s, u"MARIA"_s, {}}, [&](int n) { feitos = n; }));
    server.script(500, "falhou");
    // The run begins with the second customer, whose request gets status 500. It must return false
    // there and not go on to the third.
    EXPECT_FALSE(AtualizaCoordenadasClientes(t->db(), geo, kEmpresa, codigos.mid(1),
                                             {u"x"_s, u"MARIA"_s, {}}));
    // Only the first run was given the progress callback, so this is the count it reported after
    // one customer.
    EXPECT_EQ(feitos, 1);
    EXPECT_EQ(server.requests(), 2); // the third customer was never asked for
    // The failure is kept with the customer: its log column holds the error even though the run
    // ended there, and the first customer's latitude stays stored.
    EXPECT_TRUE(
        t->db()
            .scalar(u"SELECT LOG_COORDENADAS FROM TCLIENTES WHERE COD_CLI = ?"_s, {codigos.at(1)})
            .toString()
            .contains(u"ERRO ao pesquisar endereço"_s));
    EXPECT_EQ(t->db()
                  .scalar(u"SELECT LATITUDE FROM TCLIENTES WHERE COD_CLI = ?"_s, {codigos.at(0)})
                  .toDouble(),
              -23.1);
}

TEST_F(CadastroCliente_, TheContactsSheetMatchesItsFixtureCellByCell)
{
    ClientePlanilha cliente{41, u"MERCADO BOM PRECO LTDA"_s, u"BOM PRECO"_s, 1};
    ContatoCliente ana;
    ana.nome = u"ANA SOUZA"_s;
    ana.email = u"ana@bompreco.com.br"_s;
    ana.telefone = u"(11) 3333-4444"_s;
    ana.comercial = u"S"_s;
    ContatoCliente carlos;
    carlos.nome = u"CARLOS LIMA"_s;
    carlos.email = u"carlos@bompreco.com.br"_s;
    carlos.telefone = u"(11) 99999-0000"_s;
    carlos.financeiro = u"S"_s;
    carlos.fiscal = u"S"_s;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"contatos.xlsx"_s);
    PlanilhaContatosCliente(cliente, {ana, carlos}).save(file);
    // The workbook is read back from disk, so the comparison covers what was really saved and not
    // the object in memory.
    const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(file);
    EXPECT_EQ(lida.nome, u"Clientes - Contatos"_s);
    // One cell per line with a line break at the end; the fixture text must have the same layout.
    tarvo::testing::expectMatchesGolden(lida.celulas.join(u'\n') + u'\n',
                                        QStringLiteral(TARVO_TEST_DATA "/clientes_contatos.txt"));
    // Display type 0 names the customer by its trade name.
    cliente.tipoExibicao = 0;
    // The map turns city codes into names: the customer has code 10, and cell H5 must show SAO
    // PAULO.
    PlanilhaEnderecosCliente(cliente, CriaEnderecosPrincipais(novo().cliente),
                             {{10, u"SAO PAULO"_s}})
        .save(file);
    const tarvo::testing::PlanilhaLida enderecos = tarvo::testing::LePlanilha(file);
    EXPECT_EQ(enderecos.nome, u"Clientes - Endereços"_s);
    EXPECT_TRUE(enderecos.celulas.contains(u"B1\tNOME FANTASIA\tb"_s));
    EXPECT_TRUE(enderecos.celulas.contains(u"H5\tSAO PAULO"_s));
    // The delivery address fills row 5 and the billing address row 6, in the order in which
    // CriaEnderecosPrincipais returns them.
    EXPECT_TRUE(enderecos.celulas.contains(u"J6\tCobrança"_s));
}

TEST_F(CadastroCliente_, TwoWorkstationsSavingNewCustomersDrawDifferentCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections race only on PostgreSQL";
    // Sized in advance, so that each workstation can write its code to its own position w.
    QList<int> codigos(2);
    tarvo::testing::onTwoWorkstations(*t, u"clientes"_s, [&](int w, db::Database &db) {
        CadastroCliente c = novo();
        // Different documents, so that neither save stops at the question about a repeated CNPJ
        // and both go on to draw a code.
        c.cliente.insert(u"CNPJ"_s, w == 0 ? u"11222333000181"_s : u"52998224725"_s);
        c.cliente.insert(u"CEP"_s, w == 0 ? u"01001000"_s : u"02002000"_s);
        const ResultadoGravacao r = GravaCadastroCliente(db, c, ctx(), nullptr);
        if (!r.gravado)
            throw Error(u"não gravou"_s);
        codigos[w] = r.codigo;
    });
    // Which workstation gets 1 depends on timing; sorted, the codes can be compared without regard
    // to who came first.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<int>{1, 2}));
}

TEST(MontaMixIdeal, TypesMakeTopNodesAndFreeMixesGroupUnderTheirMasters)
{
    db::RowSet rows;
    rows.columns = QStringList{u"TIPO"_s,    u"TIPO_DESC"_s, u"COD_MESTRE"_s, u"DESCRICAO_MESTRE"_s,
                               u"COD_MIX"_s, u"COD_PROD"_s,  u"DESC_PROD"_s};
    const auto row = [&](int tipo, const char *tipoDesc, int mestre, const char *descMestre,
                         const char *produto) {
        // The values follow the order of the column names above. COD_MIX and COD_PROD are 1 in
        // every row, so the tree can only be told apart by type, master and description, and
        // products that share a code must still give separate nodes.
        rows.rows.append(QVariantList{tipo, QString::fromUtf8(tipoDesc), mestre,
                                      QString::fromUtf8(descMestre), 1, 1,
                                      QString::fromUtf8(produto)});
    };
    // Products of type 1 are expected straight under the type although the rows name a master,
    // MERCEARIA. Type 3 puts a level of masters between, so VERAO holds two products and NATAL
    // one.
    row(1, "Mix por atividade", 4, "MERCEARIA", "ARROZ 5KG");
    row(1, "Mix por atividade", 4, "MERCEARIA", "FEIJAO 1KG");
    row(3, "Mix livre/promocional", 10, "VERAO", "SUCO 1L");
    row(3, "Mix livre/promocional", 10, "VERAO", "AGUA 500ML");
    row(3, "Mix livre/promocional", 20, "NATAL", "PANETONE");
    const QList<NoMixIdeal> arvore = MontaMixIdeal(rows);
    // A lambda cannot call itself by name, so it receives itself as self. Two spaces per level
    // make the depth of a node part of the text compared.
    const auto dump = [](const auto &self, const QList<NoMixIdeal> &nos, int nivel) -> QStringList {
        QStringList out;
        for (const NoMixIdeal &n : nos)
            out << QString(nivel * 2, u' ') + n.texto << self(self, n.filhos, nivel + 1);
        return out;
    };
    EXPECT_EQ(dump(dump, arvore, 0),
              (QStringList{u"Mix por atividade"_s, u"  ARROZ 5KG"_s, u"  FEIJAO 1KG"_s,
                           u"Mix livre/promocional"_s, u"  VERAO"_s, u"    SUCO 1L"_s,
                           u"    AGUA 500ML"_s, u"  NATAL"_s, u"    PANETONE"_s}));
}

// A store that logs customers in by reference: each login contact needs its reference and
// store, once within the customer, and not already held by another customer.
TEST_F(CadastroCliente_, WebShopLoginsAreCheckedAtTheSave)
{
    const auto login = [](int ref, int loja) {
        ContatoCliente c;
        c.nome = u"ANA"_s;
        c.loginPrestashop = u"S"_s;
        c.idRef = ref;
        c.idLoja = loja;
        return c;
    };
    struct Caso {
        const char *what;
        const char *usaReferencia;
        QList<ContatoCliente> contatos;
        QString mensagem; // empty: saved
    };
    // Reference 77 in store 3 belongs to customer 9, inserted for every case. The key is the pair:
    // 77 in store 4 is free, as is 78 in store 3. When the store does not use references, even the
    // pair already held is accepted. A store of 0 counts as not filled in.
    const Caso casos[] = {
        {"store missing",
         "S",
         {login(78, 0)},
         u"Preenchimento dos campos de identificação única do Prestashop obrigatórios!"_s},
        {"repeated in the customer",
         "S",
         {login(78, 3), login(78, 3)},
         u"Não é possível gravar um login repetido para o cliente!"_s},
        {"held by customer 9",
         "S",
         {login(77, 3)},
         u"Não foi possível prosseguir, Login único já utilizado por outro(s) cliente(s): "
         "\rCliente 9"_s},
        {"free reference", "S", {login(78, 3), login(77, 4)}, {}},
        {"store without references", "N", {login(77, 3)}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.what);
        // All the cases share one database, so the tables are emptied first; otherwise a customer
        // saved by an earlier case would disturb the counts and raise the question about its CNPJ.
        db::Database &db = t->db();
        for (const char *tabela : {"TCLIENTES", "TCLIENTES_ENDERECOS",
                                   "TCLIENTES_CONTATOS_ADICIONAIS", "B2B_PRESTASHOP_PARAMETROS"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(tabela));
        db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (ID_PARAMETRO, COD_EMP, ID_LOJA,"
                " NOME_LOJA, ATIVO, UTILIZA_REFERENCIA_CLIENTE) VALUES (1, 1, 3, 'LOJA', 'S', ?)"_s,
                {QString::fromLatin1(c.usaReferencia)});
        db.exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, NOME,"
                " LOGIN_PRESTASHOP, ID_REF, ID_LOJA) VALUES (1, 9, 1, 'JOSE', 'S', 77, 3)"_s);
        ScriptedMessages boxes;
        CadastroCliente cadastro = novo();
        cadastro.contatos = c.contatos;
        const ResultadoGravacao r = GravaCadastroCliente(db, cadastro, ctx(), nullptr);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(r.gravado) << boxes.texts().join(u" | "_s).toStdString();
            // The 1 is the contact of customer 9, which is there before the save.
            EXPECT_EQ(conta("TCLIENTES_CONTATOS_ADICIONAIS"), 1 + c.contatos.size());
            continue;
        }
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->pagina, u"Contatos"_s);
        EXPECT_EQ(conta("TCLIENTES"), 0);
        // Only customer 9's contact is left, so the refused save has written no login of its own.
        EXPECT_EQ(conta("TCLIENTES_CONTATOS_ADICIONAIS"), 1);
    }
}
