// The logistics registers' windows driven offscreen: what each save and delete writes or
// refuses, the questions they ask, the collector password never shown, the freight table's
// audit, the posting window's period search and their fit on a clerk's screen.

#include "logistics/ui/frm_frete_fixo.h"
#include "logistics/ui/frm_func_separacao.h"
#include "logistics/ui/frm_itinerario.h"
#include "logistics/ui/frm_motorista.h"
#include "logistics/ui/frm_pesq_lanc_eveto_veic.h"
#include "logistics/ui/frm_pesq_veic.h"
#include "logistics/ui/frm_rel_acomp_veiculo.h"
#include "logistics/ui/frm_roma_evento_vei.h"
#include "logistics/ui/frm_roma_lanc_eveto_veiculo.h"
#include "logistics/ui/frm_roma_lanc_evento_vei.h"
#include "logistics/ui/frm_tabela_frete.h"
#include "logistics/ui/frm_veiculo.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/core/password_hash.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/acompanhamento_veiculo.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5 holding every logistics routine; branch 1 of company 1.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    PasswordHashLimits limites = passwordHashLimits();

    Fixture()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerAuditRoutines();
        const QList<QPair<int, int>> rotinas{{1, 1}, {1, 3}, {1, 4}, {1, 5}, {1, 6},
                                             {4, 1}, {4, 2}, {7, 3}};
        for (const auto &[menu, item] : rotinas) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Logística', ?, ?, 'R', 'S', 'S', 1)"_s,
                    {menu, item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', ?, ?, 'S', 'S', 'S')"_s,
                    {menu, item});
        }
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPasswordHashLimits(limites);
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename Form> std::unique_ptr<Form> abre()
    {
        auto w = std::make_unique<Form>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

void set(commercial::TfrmRegistroComercial &w, const char *field, const QVariant &value)
{
    w.registros().FieldByName(QString::fromLatin1(field)).SetValue(value);
}

bool vaiPara(commercial::TfrmRegistroComercial &w, const char *field, const QVariant &value)
{
    db::Dataset &rows = w.registros();
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.FieldByName(QString::fromLatin1(field)).Value().toString() == value.toString())
            return true;
    return false;
}

} // namespace

TEST(CadastrosLogisticaJanelas, ItinerariesNumberOverTheTableAndKeepThoseOfALoad)
{
    Fixture f;
    for (int codigo = 1; codigo <= 8; ++codigo)
        f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (?, ?, ?)"_s,
                  {codigo == 8 ? 2 : 1, codigo, u"ROTA %1"_s.arg(codigo)});
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD) VALUES (1, 50, 3)"_s);
    auto w = f.abre<Tfrm_Itinerario>();
    EXPECT_EQ(w->windowTitle(), u":: Itinerário ::"_s);
    w->listaTodos();
    EXPECT_EQ(w->registros().RecordCount(), 7) << "only the company's itineraries";
    w->actNovoExecute();
    set(*w, "ITNDES", u"CENTRO"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT ITNCOD FROM LG_ITINERARIO WHERE ITNDES = 'CENTRO'"_s).toInt(), 9);
    EXPECT_EQ(f.db.scalar(u"SELECT SEGUNDA || DOMINGO FROM LG_ITINERARIO WHERE ITNCOD = 9"_s)
                  .toString(),
              u"NN"_s);
    w->listaTodos();
    ASSERT_TRUE(vaiPara(*w, "ITNCOD", 3));
    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Exclusão não permitida! Itinerário vinculado à um ou mais romaneios."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ITINERARIO WHERE ITNCOD = 3"_s), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"Tfrm_Itinerario"_s);
}

// An expired licence is saved only after Yes; the default answer writes nothing.
TEST(CadastrosLogisticaJanelas, AnExpiredLicenceIsSavedOnlyAfterYes)
{
    for (const bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        Fixture f;
        auto w = f.abre<Tfrm_Motorista>();
        w->actNovoExecute();
        set(*w, "NOME", u"JOSÉ CONCEIÇÃO"_s);
        set(*w, "CNH", u"99887766"_s);
        set(*w, "DT_VALIDADE_CNH", QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
        set(*w, "CPF", u"5299822472"_s);
        sim ? f.boxes.answerYes() : f.boxes.answerNo();
        w->actSalvarExecute();
        QStringList esperadas{u"Validade da CNH vencida, deseja continuar?"_s};
        if (sim)
            esperadas << u"Informe corretamente o CPF!"_s;
        EXPECT_EQ(f.boxes.texts(), esperadas);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_MOTORISTA"_s), 0);
        if (!sim)
            continue;
        f.boxes.clear();
        set(*w, "CPF", u"52998224725"_s);
        f.boxes.answerYes();
        w->actSalvarExecute();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Validade da CNH vencida, deseja continuar?"_s});
        EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM LG_MOTORISTA WHERE COD_MOT = 1"_s).toString(),
                  u"JOSÉ CONCEICÃO"_s);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"Tfrm_Motorista"_s);
    }
}

TEST(CadastrosLogisticaJanelas, ANewVehicleStartsWithItsDefaultsAndZeroFillsItsCodes)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 1, 'CARLOS')"_s);
    auto w = f.abre<Tfrm_veiculo>();
    w->actNovoExecute();
    EXPECT_EQ(w->registros().FieldByName(u"AVERBACAO"_s).AsString(), u"S"_s);
    EXPECT_EQ(w->registros().FieldByName(u"VEICULO_TERCEIROS"_s).AsString(), u"N"_s);
    EXPECT_EQ(w->registros().FieldByName(u"VEICULO_CATEGORIA_COMBINACAO"_s).AsString(), u"02"_s);
    set(*w, "MODELO", u"VW 24.280"_s);
    set(*w, "PLACA", u"ABC1D23"_s);
    set(*w, "CAPAC_KG", 14000);
    set(*w, "COD_MOTPDR", 1);
    set(*w, "RNTRC", u"123"_s);
    set(*w, "CIOT", u"45"_s);
    set(*w, "CNPJCPF_CIOT", u"12345678000195"_s);
    set(*w, "VEICULO_TERCEIROS", u"S"_s);
    set(*w, "NOME_PROPRIETARIO", u"TRANSPORTES SILVA"_s);
    set(*w, "DOC_PROPRIETARIO", u"12345678000195"_s);
    set(*w, "IE_PROPRIETARIO", u"110042490114"_s);
    set(*w, "RNTRC_PROPRIETARIO", u"00001234"_s);
    set(*w, "UF_PROPRIETARIO", u"SP"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o tipo do proprietário!"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_VEICULO"_s), 0);
    f.boxes.clear();
    set(*w, "TIPO_PROPRIETARIO", 2);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT RNTRC || '/' || CIOT FROM LG_VEICULO WHERE COD_VEI = 1"_s)
                  .toString(),
              u"00000123/000000000045"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"Tfrm_veiculo"_s);
}

// The password field is write-only: never filled from the row, kept when left empty.
TEST(CadastrosLogisticaJanelas, TheCollectorPasswordIsNeverShownAndKeptWhenLeftEmpty)
{
    Fixture f;
    auto w = f.abre<TfrmFuncSeparacao>();
    w->actNovoExecute();
    set(*w, "NOME", u"JOAO"_s);
    set(*w, "USUARIO_CODEBAR", u"coletor1"_s);
    w->edtSenhaCodebar->setText(u"s3nha"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    const QString hash =
        f.db.scalar(u"SELECT SENHA_CODEBAR FROM LG_FUNCIONARIO_SEPARACAO WHERE COD_FUNC = 1"_s)
            .toString();
    EXPECT_TRUE(verifyPassword(hash, u"s3nha"_s));
    EXPECT_EQ(w->registros().FindField(u"SENHA_CODEBAR"_s), nullptr);
    ASSERT_TRUE(vaiPara(*w, "COD_FUNC", 1));
    w->actAlterarExecute();
    EXPECT_TRUE(w->edtSenhaCodebar->text().isEmpty());
    set(*w, "NOME", u"JOAO SILVA"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.db.scalar(u"SELECT SENHA_CODEBAR FROM LG_FUNCIONARIO_SEPARACAO"_s).toString(), hash);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CAD || '/' || USUARIO_ALT FROM LG_FUNCIONARIO_SEPARACAO"_s)
                  .toString(),
              u"ANA/ANA"_s);
    // Another employee with the same collector user is refused, naming the first.
    w->actNovoExecute();
    set(*w, "NOME", u"MARIA"_s);
    set(*w, "USUARIO_CODEBAR", u"coletor1"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Já existe funcionário cadastrado(JOAO SILVA) com mesmo Usuário"
                          " informado para acesso no Coletor de Dados - ZodeZev."_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_FUNCIONARIO_SEPARACAO"_s), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFuncSeparacao"_s);
}

// A second value for a state the company has fails with the register's message; the first stays.
TEST(CadastrosLogisticaJanelas, ASecondFixedFreightForAStateIsRefused)
{
    Fixture f;
    f.db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SÃO PAULO')"_s);
    auto w = f.abre<TfrmFreteFixo>();
    w->actNovoExecute();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a UF !"_s});
    f.boxes.clear();
    set(*w, "UF", u"SP"_s);
    set(*w, "VR_FRETE", 25.5);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CADASTRO FROM VD_FRETE_FIXO"_s).toString(),
              u"ANA SOUZA"_s);
    w->actNovoExecute();
    set(*w, "UF", u"SP"_s);
    set(*w, "VR_FRETE", 40);
    w->actSalvarExecute();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Erro na gravação de frete fixo. Verifique se UF já cadastrada.\r\rMsg Original.: "_s));
    EXPECT_EQ(f.db.scalar(u"SELECT VR_FRETE FROM VD_FRETE_FIXO"_s).toDouble(), 25.5);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_FRETE_FIXO"_s), 1);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Insert) << "the row stays in edit";
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFreteFixo"_s);
}

// A new entry writes no audit; an alteration and a deletion do.
TEST(CadastrosLogisticaJanelas, TheFreightTableAuditsAlterationsAndDeletions)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 100, 'CAMPINAS', 'SP')"_s);
    auto w = f.abre<TfrmTabelaFrete>();
    const auto auditoria = [&f] {
        return f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'LG_TABELA_FRETE'"_s);
    };
    for (const char *descricao : {"CAPITAL", "CAPITAL II"}) {
        w->actNovoExecute();
        set(*w, "DESCRICAO", QString::fromLatin1(descricao));
        set(*w, "VALOR_KG", 1.5);
        set(*w, "KG_MINIMO", 10);
        set(*w, "TIPO", u"N"_s);
        set(*w, "COD_CIDADE", 100);
        w->actSalvarExecute();
    }
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Já existe uma Tabela de Frete equivalente, impossível gravar registro!"_s});
    w->actCancelarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_TABELA_FRETE"_s), 1);
    EXPECT_EQ(auditoria(), 0);
    f.boxes.clear();
    w->listaTodos();
    ASSERT_TRUE(vaiPara(*w, "COD_FRETE", 1));
    w->actAlterarExecute();
    set(*w, "DESCRICAO", u"CAPITAL NOVA"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(auditoria(), 1);
    ASSERT_TRUE(vaiPara(*w, "COD_FRETE", 1));
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_TABELA_FRETE"_s), 0);
    EXPECT_EQ(auditoria(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmTabelaFrete"_s);
}

// The period search lists the day's postings from 00:00 to 23:59.
TEST(CadastrosLogisticaJanelas, ThePostingsOfAOneDayPeriod)
{
    Fixture f;
    const char *lanc = "INSERT INTO LG_LANC_EVENTO_VEICULO (COD_EMP, COD_LANC, COD_FIL, COD_VEI,"
                       " COD_MOT, COD_EVTO, DATAHORA, KM, USUARIO, DATAHORA_ULT_ALT)"
                       " VALUES (?, ?, 1, 1, 1, 1, ?, 100, 'ANA', ?)";
    const QDateTime agora = QDateTime::currentDateTime();
    for (const auto &[emp, cod, quando] :
         {std::tuple{1, 1, QDateTime(QDate(2025, 2, 28), QTime(23, 59))},
          std::tuple{1, 2, QDateTime(QDate(2025, 3, 1), QTime(0, 0))},
          std::tuple{1, 3, QDateTime(QDate(2025, 3, 1), QTime(23, 59))},
          std::tuple{1, 4, QDateTime(QDate(2025, 3, 2), QTime(0, 0))},
          std::tuple{2, 5, QDateTime(QDate(2025, 3, 1), QTime(12, 0))}})
        f.db.exec(QString::fromLatin1(lanc), {emp, cod, quando, agora});
    auto w = f.abre<TfrmRomaLancEventoVei>();
    w->rdbOpc3->click();
    w->edtDe->setText(u"010325"_s);
    w->edtAte->setText(u"010325"_s);
    w->btnPesquisarPeriodo->click();
    QList<int> codigos;
    db::Dataset &rows = w->registros();
    for (rows.First(); !rows.Eof(); rows.Next())
        codigos << rows.FieldByName(u"COD_LANC"_s).AsInteger();
    EXPECT_EQ(codigos, (QList<int>{2, 3}));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // A posting without a driver is refused even with the vehicle chosen.
    w->actNovoExecute();
    set(*w, "COD_FIL", 1);
    set(*w, "COD_VEI", 1);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o Motorista"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaLancEventoVei"_s);
}

TEST(CadastrosLogisticaJanelas, AnEventTypeKeepsItsBranch)
{
    Fixture f;
    auto w = f.abre<TfrmRomaEventoVei>();
    w->actNovoExecute();
    EXPECT_TRUE(w->editor(u"COD_FIL"_s)->isEnabled());
    set(*w, "COD_FIL", 1);
    set(*w, "DESCRICAO", u"abastecimento"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_TRUE(vaiPara(*w, "COD_EVTO", 1));
    w->actAlterarExecute();
    EXPECT_FALSE(w->editor(u"COD_FIL"_s)->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaEventoVei"_s);
}

TEST(CadastrosLogisticaJanelas, TheFollowUpOfAVehicleWithoutOccurrences)
{
    Fixture f;
    {
        auto vazio = f.abre<TfrmRelAcompVeiculo>();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há Veículos cadastrados"_s});
    }
    f.boxes.clear();
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES (1, 7, 'VAN', 'ABC1D23')"_s);
    auto w = f.abre<TfrmRelAcompVeiculo>();
    w->btnImprimir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o veículo"_s});
    f.boxes.clear();
    w->cbxVeiculo->setCurrentIndex(0);
    EXPECT_EQ(w->cbxVeiculo->currentText(), u"007-VAN-ABC1D23"_s);
    w->btnImprimir->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Perído sem ocorrências para o veículo selecionado."_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelAcompVeiculo"_s);
}

// The pick dialog searches the text as it is after the key, among the company's vehicles.
TEST(CadastrosLogisticaJanelas, TheVehiclePickFollowsTheTextAfterEachKey)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, COD_MOTPDR) VALUES"
              " (1, 1, 'CAMINHAO TOCO', 'AAA1A11', 4), (1, 2, 'CARRETA', 'BBB2B22', NULL),"
              " (2, 3, 'CAMINHAO OUTRO', 'CCC3C33', NULL)"_s);
    TfrmPesqVeic w(f.db);
    w.show();
    QTest::keyClicks(w.edtVeiculo, u"ca"_s);
    EXPECT_EQ(w.edtVeiculo->text(), u"CA"_s);
    EXPECT_EQ(w.grdVeiculos->rowCount(), 2);
    QTest::keyClicks(w.edtVeiculo, u"m"_s);
    ASSERT_EQ(w.grdVeiculos->rowCount(), 1) << "typing CAM searches CAM, of the company only";
    EXPECT_EQ(w.grdVeiculos->item(0, 0)->text(), u"AAA1A11"_s);
    QTest::keyClick(w.grdVeiculos, Qt::Key_Return);
    ASSERT_TRUE(w.escolhido().has_value());
    EXPECT_EQ(w.escolhido()->codVei, 1);
    EXPECT_EQ(w.escolhido()->codMotPdr.toInt(), 4);
}

// The single-record posting window: the typed date checked, a branch change during a new
// posting restarts it with a fresh code and that branch's event types, the posting written.
TEST(CadastrosLogisticaJanelas, TheSingleRecordPostingWindow)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 2, 'FILIAL')"_s);
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, COD_MOTPDR) VALUES"
              " (1, 7, 'VAN', 4)"_s);
    f.db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 4, 'CARLOS')"_s);
    f.db.exec(u"INSERT INTO LG_EVENTO_VEICULO (COD_EMP, COD_EVTO, COD_FIL, DESCRICAO) VALUES"
              " (1, 1, 1, 'ABASTECIMENTO'), (1, 2, 2, 'PEDAGIO'), (1, 3, 2, 'MULTA')"_s);
    f.db.exec(u"INSERT INTO LG_LANC_EVENTO_VEICULO (COD_EMP, COD_LANC, COD_FIL, COD_VEI, COD_MOT,"
              " COD_EVTO, DATAHORA, KM, USUARIO, DATAHORA_ULT_ALT) VALUES"
              " (2, 40, 1, 1, 1, 1, ?, 1, 'X', ?)"_s,
              {QDateTime::currentDateTime(), QDateTime::currentDateTime()});
    auto w = f.abre<TfrmRomaLancEvetoVeiculo>();
    EXPECT_EQ(w->cbxFilial->itemText(0), u"001-MATRIZ"_s);
    EXPECT_EQ(w->cbxEvento->count(), 1);
    w->actNovoExecute();
    const int primeiro = w->edtCodigo->text().toInt();
    EXPECT_EQ(primeiro, 41) << "above every company's postings";
    w->cbxFilial->setCurrentIndex(1);
    w->cbxFilialChange();
    EXPECT_EQ(w->modo(), TfrmRomaLancEvetoVeiculo::Modo::Inserindo);
    EXPECT_GT(w->edtCodigo->text().toInt(), primeiro);
    EXPECT_EQ(w->cbxEvento->count(), 2);
    w->edtCodVei->setText(u"99"_s);
    w->edtCodVeiExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Código do Veículo inválido"_s});
    f.boxes.clear();
    w->edtCodVei->setText(u"7"_s);
    w->edtCodVeiExit();
    EXPECT_EQ(w->edtModelo->text(), u"VAN"_s);
    EXPECT_EQ(w->cbxMotorista->currentData().toInt(), 4);
    w->cbxEvento->setCurrentIndex(0);
    w->edtKm->setText(u"1500"_s);
    w->edtDataHora->setText(u"310225 1000"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe uma Data válida"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_LANC_EVENTO_VEICULO WHERE COD_EMP = 1"_s), 0);
    f.boxes.clear();
    w->edtDataHora->setText(u"010325 1000"_s);
    w->edtValor->setText(u"12,50"_s);
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.db.scalar(u"SELECT COD_FIL || '/' || COD_VEI || '/' || COD_MOT || '/' || KM ||"
                          " '/' || USUARIO FROM LG_LANC_EVENTO_VEICULO WHERE COD_EMP = 1"_s)
                  .toString(),
              u"2/7/4/1500/ANA"_s);
    EXPECT_EQ(w->modo(), TfrmRomaLancEvetoVeiculo::Modo::Navegando);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaLancEvetoVeiculo"_s);
}

// With BUSCA_CEP 0 leaving the CEP fills the address: always for a new driver, for an edited one
// only when the CEP changed, which then clears the number. Any other value hides the button.
TEST(CadastrosLogisticaJanelas, TheDriversCepFillsTheAddress)
{
    for (const int buscaCep : {0, 1}) {
        SCOPED_TRACE(buscaCep);
        Fixture f;
        tarvo::testing::FakeCepWebService cep;
        cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
        f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, ?)"_s, {buscaCep});
        f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                  " (1, 100, 'CAMPINAS', 'SP')"_s);
        f.db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME, CEP, NUMERO) VALUES"
                  " (1, 1, 'CARLOS', '13010000', '45')"_s);
        auto w = f.abre<Tfrm_Motorista>();
        EXPECT_EQ(w->btnPesqCEP->isHidden(), buscaCep != 0);
        w->listaTodos();
        ASSERT_TRUE(vaiPara(*w, "COD_MOT", 1));
        w->actAlterarExecute();
        w->dbedtCEPExit();
        EXPECT_EQ(w->registros().FieldByName(u"NUMERO"_s).AsString(), u"45"_s);
        EXPECT_TRUE(cep.asked.isEmpty());
        set(*w, "CEP", u"13020000"_s);
        w->dbedtCEPExit();
        if (buscaCep != 0) {
            EXPECT_TRUE(cep.asked.isEmpty());
            EXPECT_EQ(w->registros().FieldByName(u"NUMERO"_s).AsString(), u"45"_s);
            continue;
        }
        EXPECT_EQ(cep.asked, QStringList{u"13020000"_s});
        EXPECT_EQ(w->registros().FieldByName(u"ENDERECO"_s).AsString(), u"Rua das Flores"_s);
        EXPECT_EQ(w->registros().FieldByName(u"CIDADE"_s).AsInteger(), 100);
        EXPECT_EQ(w->registros().FieldByName(u"UF"_s).AsString(), u"SP"_s);
        EXPECT_TRUE(w->registros().FieldByName(u"NUMERO"_s).IsNull());
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    }
}

// "12" by code finds itinerary 12 only; by description, by likeness, every description with 12.
TEST(CadastrosLogisticaJanelas, SearchingItinerariesByCodeOrByDescription)
{
    Fixture f;
    for (const auto &[codigo, descricao] :
         {std::pair{12, "NORTE"}, std::pair{112, "SUL"}, std::pair{5, "ROTA 12"},
          std::pair{6, "ROTA 120"}, std::pair{7, "LESTE"}})
        f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, ?, ?)"_s,
                  {codigo, QString::fromLatin1(descricao)});
    auto w = f.abre<Tfrm_Itinerario>();
    const auto listados = [&w] {
        QList<int> codigos;
        db::Dataset &rows = w->registros();
        for (rows.First(); !rows.Eof(); rows.Next())
            codigos << rows.FieldByName(u"ITNCOD"_s).AsInteger();
        return codigos;
    };
    w->rdbOpc1->click();
    EXPECT_FALSE(w->ckbPorSemelhanca->isChecked());
    w->edtTxtPesquisa->clear();
    QTest::keyClicks(w->edtTxtPesquisa, u"12"_s);
    EXPECT_EQ(listados(), QList<int>{12});
    w->rdbOpc2->click();
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());
    w->edtTxtPesquisa->clear();
    QTest::keyClicks(w->edtTxtPesquisa, u"12"_s);
    EXPECT_EQ(listados(), (QList<int>{5, 6}));
}

// The posting search of the single-record window: by code or by days, of its branch only.
TEST(CadastrosLogisticaJanelas, ThePostingSearchByCodeOrByDays)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 7, 'VAN')"_s);
    const char *lanc = "INSERT INTO LG_LANC_EVENTO_VEICULO (COD_EMP, COD_LANC, COD_FIL, COD_VEI,"
                       " COD_MOT, COD_EVTO, DATAHORA, KM, USUARIO, DATAHORA_ULT_ALT)"
                       " VALUES (1, ?, ?, 7, 1, 1, ?, 100, 'ANA', ?)";
    const QDateTime agora = QDateTime::currentDateTime();
    for (const auto &[cod, fil, dia] : {std::tuple{1, 1, 1}, std::tuple{2, 1, 3},
                                        std::tuple{3, 2, 1}, std::tuple{4, 1, 5}})
        f.db.exec(QString::fromLatin1(lanc),
                  {cod, fil, QDateTime(QDate(2025, 3, dia), QTime(10, 0)), agora});
    TfrmPesqLancEvetoVeic w(f.db, 1);
    const auto listados = [&w] {
        QList<int> codigos;
        for (int i = 0; i < w.grdLancamentos->rowCount(); ++i)
            codigos << w.grdLancamentos->item(i, 0)->text().toInt();
        return codigos;
    };
    const struct {
        bool porCodigo;
        const char *codigo;
        const char *de;
        const char *ate;
        QList<int> codigos;
        QString mensagem;
    } cases[] = {
        {true, "", "", "", {}, u"Informe o código"_s},
        {true, "2", "", "", {2}, {}},
        {true, "3", "", "", {}, u"Não há Evento Lançado com este código"_s},
        {false, "", "", "050325", {}, u"Informe a data inicial"_s},
        {false, "", "010325", "", {}, u"Informe a data final"_s},
        {false, "", "310225", "050325", {}, u"A data 31/02/25 é inválida."_s},
        {false, "", "050325", "010325", {}, u"A data inicial é maior que a data final"_s},
        {false, "", "010325", "030325", {1, 2}, {}},
        {false, "", "060325", "070325", {}, u"Não há Evento Lançado neste intervalo de datas"_s},
    };
    for (const auto &c : cases) {
        f.boxes.clear();
        w.grdLancamentos->setRowCount(0);
        (c.porCodigo ? w.rdbCodigo : w.rdbData)->setChecked(true);
        w.edtCodigo->setText(QString::fromLatin1(c.codigo));
        w.edtDataInicial->setText(QString::fromLatin1(c.de));
        w.edtDataFinal->setText(QString::fromLatin1(c.ate));
        w.btnPesquisarClick();
        const std::string what = std::string(c.codigo) + c.de + "-" + c.ate;
        EXPECT_EQ(listados(), c.codigos) << what;
        EXPECT_EQ(f.boxes.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem})
            << what;
    }
    w.edtDataInicial->setText(u"010325"_s);
    w.edtDataFinal->setText(u"030325"_s);
    w.btnPesquisarClick();
    w.grdLancamentos->setCurrentCell(1, 0);
    w.Escolhe();
    ASSERT_TRUE(w.escolhido().has_value());
    EXPECT_EQ(w.escolhido()->codLanc, 2);
    EXPECT_EQ(w.escolhido()->modelo, u"VAN"_s);
}
