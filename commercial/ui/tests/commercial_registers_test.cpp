#include "commercial/ui/frm_class_cli.h"
#include "commercial/ui/frm_contrato_comercial.h"
#include "commercial/ui/frm_equip_exposicao.h"
#include "commercial/ui/frm_feriados.h"
#include "commercial/ui/frm_motivo_n_venda.h"
#include "commercial/ui/frm_promotor_vendas.h"
#include "commercial/ui/frm_supervisor_vda.h"

#include "commercial/commercial_schema.h"
#include "commercial/feriados.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The supplier register is the purchasing area's; the lookup needs only these columns.
const QString suppliers = u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER"
                          " NOT NULL, RAZAO_SOCIAL VARCHAR(50), FANTASIA VARCHAR(40),"
                          " PRIMARY KEY (COD_EMP, COD_FORN))"_s;

// Company 1, user 5 ("ANA MARIA") holding every right of the registers.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}, suppliers};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<QWidget> w;

    Fixture()
    {
        app::registerAuditRoutines();
        const QList<QPair<int, int>> routines = {{1, 8},  {1, 9},  {1, 10}, {1, 11},
                                                 {1, 13}, {1, 14}, {13, 6}};
        for (const auto &[menu, item] : routines) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Vendas', ?, ?, ?, 'S', 'S', 1)"_s,
                    {menu, item, u"Cadastro %1 %2"_s.arg(menu).arg(item)});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', ?, ?, 'S', 'S', 'S')"_s,
                    {menu, item});
        }
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    template <typename Form> Form *open()
    {
        auto *form = new Form(db, nullptr);
        w = form;
        form->resize(1280, 720);
        form->show();
        return form;
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }

    void picture(QWidget *window, const QString &name)
    {
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(window, name);
    }
};

void set(db::Dataset &rows, const QString &field, const QVariant &value)
{
    rows.FieldByName(field).SetValue(value);
}

// Runs `action` on the modal window that the next call opens.
void onModal(const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

} // namespace

TEST(CommercialRegisters, RegisteredByClassName)
{
    Fixture f;
    registerCommercialWindows();
    const QList<QPair<QString, QString>> cases = {
        {u"TfrmFeriados"_s, u":: Feriados ::"_s},
        {u"TfrmContratoComercial"_s, u":: Contrato Comercial ::"_s},
        {u"TfrmSupervisorVda"_s, u":: Supervisor de Vendas ::"_s},
        {u"TfrmPromotorVendas"_s, u"::Promotor de Vendas::"_s},
        {u"TfrmClassCli"_s, u":: Classificação de Clientes ::"_s},
        {u"TfrmMotivoNVenda"_s, u":: Motivo de Não Venda ::"_s},
        {u"TfrmEquipExposicao"_s, u":: Equipamentos para Exposição ::"_s},
    };
    for (const auto &[className, caption] : cases) {
        SCOPED_TRACE(className.toStdString());
        std::unique_ptr<QWidget> window(CriaFormPorNome(className));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), caption);
    }
}

// The copy window refuses years out of order or not of 4 digits, and copies otherwise.
TEST(TfrmCopiaFeriado, ChecksTheYearsThenCopies)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TFERIADO (COD_EMP, DATA, DESCRICAO, TIPO, COD_CID) VALUES"
              " (1, ?, 'NATAL', 'N', 0)"_s,
              {QDate(2024, 12, 25)});
    struct Case {
        const char *de;
        const char *para;
        const char *message;
        bool copies;
    };
    const Case cases[] = {
        {"2024", "2023", "Ano inicial maior que ano final!", false},
        {"", "2025", "Informe o ano com 4 dígitos!", false},
        {"2024", "25", "Informe o ano com 4 dígitos!", false},
        {"2024", "2024", "Feriados Copiados com Sucesso!", false}, // the date is there already
        {"2024", "2025", "Feriados Copiados com Sucesso!", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.de) + " -> " + c.para);
        f.boxes.clear();
        int refreshed = 0;
        TfrmCopiaFeriado copia(f.db, [&refreshed] { ++refreshed; });
        copia.show();
        copia.edtAnoDe->setText(QString::fromUtf8(c.de));
        copia.edtAnoPara->setText(QString::fromUtf8(c.para));
        copia.btnCopiar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        const bool ok = QString::fromUtf8(c.message).startsWith(u"Feriados"_s);
        EXPECT_EQ(refreshed, ok ? 1 : 0);
        EXPECT_EQ(copia.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TFERIADO WHERE DATA = ?"_s, {QDate(2025, 12, 25)}),
                  c.copies ? 1 : 0);
    }
}

// A municipal holiday takes its city's state; a national one loses city and state.
TEST(TfrmFeriados, SaveSetsCityAndStateByType)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 7, 'CAMPINAS',"
              " 'SP'), (2, 8, 'OUTRA', 'RJ')"_s);
    f.db.exec(u"INSERT INTO TFERIADO (COD_EMP, DATA, DESCRICAO, TIPO, COD_CID) VALUES"
              " (2, ?, 'DE OUTRA EMPRESA', 'N', 0)"_s,
              {QDate(2024, 1, 1)});
    TfrmFeriados *w = f.open<TfrmFeriados>();
    EXPECT_EQ(w->registros().RecordCount(), 0); // the current company's only
    EXPECT_EQ(w->dblckCidade->count(), 1);
    w->actNovoExecute();
    db::Dataset &rows = w->registros();
    EXPECT_EQ(rows.FieldByName(u"TIPO"_s).AsString(), u"N"_s);
    EXPECT_FALSE(w->dblckCidade->isEnabled());
    set(rows, u"DATA"_s, QDate(2024, 7, 14));
    set(rows, u"DESCRICAO"_s, u"ANIVERSARIO"_s);
    set(rows, u"TIPO"_s, u"M"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Feriado indicado como Municipal, informe a Cidade."_s});
    set(rows, u"COD_CID"_s, 7);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(
        f.db.scalar(u"SELECT UF FROM TFERIADO WHERE COD_EMP = 1 AND COD_CID = 7"_s).toString(),
        u"SP"_s);

    w->actAlterarExecute();
    EXPECT_TRUE(w->dblckCidade->isEnabled());
    w->dbrgTipo->setCurrentIndex(w->dbrgTipo->findData(u"N"_s));
    Q_EMIT w->dbrgTipo->activated(w->dbrgTipo->currentIndex());
    EXPECT_EQ(rows.FieldByName(u"COD_CID"_s).AsInteger(), 0);
    EXPECT_FALSE(w->dblckCidade->isEnabled());
    w->actSalvarExecute();
    EXPECT_TRUE(f.db.scalar(u"SELECT UF FROM TFERIADO WHERE COD_EMP = 1"_s).isNull());
}

// The contract number comes from the counter with the save; an alteration is audited in the
// same transaction, and a failure there leaves neither the change nor the audit record.
TEST(TfrmContratoComercial, CodeAndAuditGoWithTheRow)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, DESCRICAO, CNPJ_BASE)"
              " VALUES (2, 7, 'OUTRA', '11111111')"_s);
    TfrmContratoComercial *w = f.open<TfrmContratoComercial>();
    db::Dataset &rows = w->registros();
    w->actNovoExecute();
    EXPECT_EQ(rows.FieldByName(u"CASAS_DECIMAIS"_s).AsInteger(), 2);
    set(rows, u"DESCRICAO"_s, u"REDE NORTE"_s);
    set(rows, u"CNPJ_BASE"_s, u"1234567"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"CNPJ Base incompleto!"_s});
    set(rows, u"CNPJ_BASE"_s, u"12345678"_s);
    set(rows, u"PERC_DESCONTO"_s, 2.5);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT COD_CONTRATO FROM VD_CONTRATOCOMERCIAL WHERE COD_EMP = 1"_s), 8);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 0); // new contracts: no audit

    w->actAlterarExecute();
    set(rows, u"PERC_DESCONTO"_s, 5.0);
    w->actSalvarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR'"_s), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT FLASH_ANTERIOR FROM TLOG_CADASTRO"_s).toString(),
              u"PERC_DESCONTO: 2,5|"_s);

    // The audit summary cannot be written: the change goes back with it.
    f.db.exec(u"DROP TABLE TMESTREENTRADASAIDA"_s);
    w->actAlterarExecute();
    set(rows, u"PERC_DESCONTO"_s, 9.0);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT PERC_DESCONTO FROM VD_CONTRATOCOMERCIAL WHERE COD_EMP = 1"_s)
                  .toDouble(),
              5.0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 1);
    EXPECT_EQ(rows.State(), db::DatasetState::Edit);
    EXPECT_EQ(rows.FieldByName(u"PERC_DESCONTO"_s).AsFloat(), 9.0);
    w->actCancelarExecute();
}

TEST(TfrmContratoComercial, DeleteIsAuditedWithEveryValue)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, DESCRICAO, CNPJ_BASE)"
              " VALUES (1, 3, 'REDE SUL', '87654321')"_s);
    TfrmContratoComercial *w = f.open<TfrmContratoComercial>();
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_CONTRATOCOMERCIAL"_s), 0);
    EXPECT_EQ(f.db.scalar(u"SELECT ACAO FROM TLOG_CADASTRO"_s).toString(), u"EXCLUIR"_s);
    const QString image = f.db.scalar(u"SELECT FLASH_ATUAL FROM TLOG_CADASTRO"_s).toString();
    EXPECT_TRUE(image.contains(u"COD_CONTRATO: 3|"_s)) << image.toStdString();
    EXPECT_TRUE(image.contains(u"DESCRICAO: REDE SUL|"_s)) << image.toStdString();
}

TEST(TfrmContratoComercial, InstructionShowsItsOptions)
{
    Fixture f;
    TfrmContratoComercial *w = f.open<TfrmContratoComercial>();
    w->actNovoExecute();
    struct Case {
        const char *instrucao;
        bool casas;
        bool fatura;
    };
    for (const Case &c :
         {Case{"0", false, true}, Case{"1", false, false}, Case{"2", true, false}}) {
        SCOPED_TRACE(c.instrucao);
        w->dbcbxTipoInstrucao->setCurrentIndex(
            w->dbcbxTipoInstrucao->findData(QString::fromUtf8(c.instrucao)));
        Q_EMIT w->dbcbxTipoInstrucao->activated(w->dbcbxTipoInstrucao->currentIndex());
        EXPECT_EQ(w->dbcbxCasasDecimais->isVisible(), c.casas);
        EXPECT_EQ(w->dbckbDescontoFatura->isVisible(), c.fatura);
    }
    w->actCancelarExecute();
}

// Esc in either lookup writes nothing; a confirmed choice writes its code. The supervisor's
// code comes from the counter.
TEST(TfrmSupervisorVda, OnlyAConfirmedChoiceIsTaken)
{
    Fixture f;
    // The customer lookup lists only customers with a city.
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 5, 'MACEIO')"_s);
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CIDADE) VALUES (1, 41,"
              " 'MERCADO BOM', 5)"_s);
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 52, 'FORNECE')"_s);
    f.db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES (2, 4, 'B')"_s);
    TfrmSupervisorVda *w = f.open<TfrmSupervisorVda>();
    db::Dataset &rows = w->registros();
    w->actNovoExecute();
    set(rows, u"NOME"_s, u"CARLOS"_s);

    onModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    w->btnPesqCliente->click();
    onModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    w->btnPesqFornecedor->click();
    EXPECT_TRUE(rows.FieldByName(u"COD_CLI_PGTO_COM"_s).IsNull());
    EXPECT_TRUE(rows.FieldByName(u"COD_FORN_PGTO_COM"_s).IsNull());

    onModal([](QWidget *modal) {
        auto *consulta = qobject_cast<sales::TF_conCliente *>(modal);
        ASSERT_NE(consulta, nullptr);
        consulta->edtPesquisa->setText(u"MERC"_s);
        consulta->Pesquisa();
        consulta->Escolhe();
    });
    w->btnPesqCliente->click();
    onModal([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
    w->btnPesqFornecedor->click();
    EXPECT_EQ(rows.FieldByName(u"COD_CLI_PGTO_COM"_s).AsInteger(), 41);
    EXPECT_EQ(rows.FieldByName(u"COD_FORN_PGTO_COM"_s).AsInteger(), 52);
    EXPECT_EQ(w->lblNomeCliente->text(), u"MERCADO BOM"_s);

    // With part of the commission settings, the save stops at the first missing one.
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"A Forma de Pagamento para baixa do título CR deve ser preenchida!"_s});
    set(rows, u"COD_CLI_PGTO_COM"_s, QVariant());
    set(rows, u"COD_FORN_PGTO_COM"_s, QVariant());
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT COD_SUP_VDA FROM SUPERVISOR_VENDAS WHERE COD_EMP = 1"_s), 5);
}

// A class held by a customer of another company is not deleted; a free one is.
TEST(TfrmClassCli, ClassUsedByACustomerStays)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_CLASSCLI (COD_EMP, COD_CLASS, DESCRICAO) VALUES (1, 'VIP', 'A'),"
              " (1, 'B', 'B')"_s);
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, COD_CLASS) VALUES (2, 9, 'VIP')"_s);
    TfrmClassCli *w = f.open<TfrmClassCli>();
    ASSERT_TRUE(w->registros().Locate(u"COD_CLASS"_s, u"VIP"_s));
    w->actExcluirExecute();
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{
            u"Classificação está vinculada à um ou mais Clientes. Exclusão não permitida!"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_CLASSCLI"_s), 2);
    ASSERT_TRUE(w->registros().Locate(u"COD_CLASS"_s, u"B"_s));
    f.boxes.clear();
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_CLASSCLI"_s), 1);

    // The code is typed only while inserting.
    w->actAlterarExecute();
    EXPECT_TRUE(static_cast<QLineEdit *>(w->editor(u"COD_CLASS"_s))->isReadOnly());
    w->actCancelarExecute();
}

// A right taken away after the window opened is checked again on save and delete.
TEST(TfrmPromotorVendas, RightRefusedOnSaveAndDelete)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_PROMOTOR (COD_EMP, COD_PROMOTOR, NOME) VALUES (1, 3, 'ANTIGO')"_s);
    TfrmPromotorVendas *w = f.open<TfrmPromotorVendas>();
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N', EXCLUIR = 'N' WHERE ITEM = 11"_s);
    w->actNovoExecute();
    set(w->registros(), u"NOME"_s, u"NOVO"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_PROMOTOR"_s), 1);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Insert);
    w->actCancelarExecute();

    f.boxes.clear();
    f.boxes.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.boxes.count(), 2); // the question, then the refusal
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_PROMOTOR"_s), 1);
}

TEST(TfrmMotivoNVenda, NewReasonGetsTheNextCode)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES (2, 6, 'X')"_s);
    TfrmMotivoNVenda *w = f.open<TfrmMotivoNVenda>();
    w->actNovoExecute();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Obrigatório o preenchimento da Descrição"_s});
    set(w->registros(), u"DESCRICAO"_s, u"LOJA FECHADA"_s);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT COD_MOT FROM VD_MOTIVONVENDA WHERE COD_EMP = 1"_s), 7);
}

// Each window at 1280×720: the list with a row, then the detail page of that row.
TEST(CommercialRegisters, Pictures)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 7, 'CAMPINAS',"
              " 'SP')"_s);
    f.db.exec(u"INSERT INTO TFERIADO (COD_EMP, DATA, DESCRICAO, TIPO, COD_CID, UF) VALUES"
              " (1, ?, 'ANIVERSARIO DA CIDADE', 'M', 7, 'SP'), (1, ?, 'NATAL', 'N', 0, NULL)"_s,
              {QDate(2024, 7, 14), QDate(2024, 12, 25)});
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, DESCRICAO, TIPO_CNPJ,"
              " CNPJ_BASE, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
              " TIPO_INSTRUCAO_DESCONTO, CASAS_DECIMAIS, DESCONTO_FATURA) VALUES (1, 1,"
              " 'REDE SUPERMERCADOS NORTE', 'B', '12345678', 3.5, ?, ?, '2', 3, 'N')"_s,
              {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    f.db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME, REGIAO, PERC_COM)"
              " VALUES (1, 1, 'CARLOS SOUZA', 'REGIÃO METROPOLITANA', 1.5)"_s);
    f.db.exec(u"INSERT INTO VD_PROMOTOR (COD_EMP, COD_PROMOTOR, NOME, OBS) VALUES (1, 1,"
              " 'JOÃO PEREIRA', 'GÔNDOLAS')"_s);
    f.db.exec(u"INSERT INTO VD_CLASSCLI (COD_EMP, COD_CLASS, DESCRICAO, OBS) VALUES (1, 'VIP',"
              " 'ESPECIAIS', 'Atendimento dedicado')"_s);
    f.db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES (1, 1,"
              " 'LOJA FECHADA')"_s);
    const auto shoot = [&f](TfrmRegistroComercial *w, const QString &name) {
        f.picture(w, name + u"_lista"_s);
        w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
        f.picture(w, name + u"_detalhe"_s);
        delete w;
    };
    shoot(f.open<TfrmFeriados>(), u"frm_feriados"_s);
    shoot(f.open<TfrmContratoComercial>(), u"frm_contrato_comercial"_s);
    shoot(f.open<TfrmSupervisorVda>(), u"frm_supervisor_vda"_s);
    shoot(f.open<TfrmPromotorVendas>(), u"frm_promotor_vendas"_s);
    shoot(f.open<TfrmClassCli>(), u"frm_class_cli"_s);
    shoot(f.open<TfrmMotivoNVenda>(), u"frm_motivo_n_venda"_s);
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 41,"
              " 'MERCADO BOM')"_s);
    f.db.exec(u"INSERT INTO VD_EQUIPEXPOSICAO (COD_EMP, COD_EQUIP, DESCRICAO) VALUES (1, 1,"
              " 'GELADEIRA EXPOSITORA')"_s);
    f.db.exec(u"INSERT INTO VD_EQUIPEXPOSICAO_CLIENTE (COD_EMP, COD_EQUIP, COD_CLI, QTD) VALUES"
              " (1, 1, 41, 2)"_s);
    shoot(f.open<TfrmEquipExposicao>(), u"frm_equip_exposicao"_s);
    TfrmCopiaFeriado copia(f.db, {});
    copia.show();
    copia.edtAnoDe->setText(u"2024"_s);
    copia.edtAnoPara->setText(u"2025"_s);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(&copia, u"frm_copia_feriado"_s);
}

// The same customer and equipment twice is refused, a quantity of 0 too; changing the quantity
// of an existing link is accepted.
TEST(TfrmEquipExposicao, DuplicatesAndQuantity)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 41, 'BOM')"_s);
    f.db.exec(u"INSERT INTO VD_EQUIPEXPOSICAO (COD_EMP, COD_EQUIP, DESCRICAO) VALUES (1, 1,"
              " 'GELADEIRA')"_s);
    f.db.exec(u"INSERT INTO VD_EQUIPEXPOSICAO_CLIENTE (COD_EMP, COD_EQUIP, COD_CLI, QTD) VALUES"
              " (1, 1, 41, 2)"_s);
    TfrmEquipExposicao *w = f.open<TfrmEquipExposicao>();
    db::Dataset &rows = w->registros();
    EXPECT_EQ(rows.RecordCount(), 1);
    w->actNovoExecute();
    EXPECT_EQ(rows.FieldByName(u"QTD"_s).AsInteger(), 1);
    set(rows, u"COD_CLI"_s, 99);
    w->dbedtCodCliExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não cadastrado."_s});
    set(rows, u"COD_CLI"_s, 41);
    set(rows, u"COD_EQUIP"_s, 1);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Registro Duplicado!"_s});
    w->actCancelarExecute();

    w->actAlterarExecute();
    set(rows, u"QTD"_s, 0);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Quantidade"_s});
    set(rows, u"QTD"_s, 5);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.count(u"SELECT QTD FROM VD_EQUIPEXPOSICAO_CLIENTE"_s), 5);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM VD_EQUIPEXPOSICAO_CLIENTE"_s), 1);
}
