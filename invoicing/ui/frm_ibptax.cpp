#include "invoicing/ui/frm_ibptax.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/ibptax_register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kFormatoData = u"dd/MM/yyyy"_s;

} // namespace

TfrmIBPTAX::TfrmIBPTAX(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsIBPTAX(&db)
{
    setObjectName(u"frmIBPTAX"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"NCM"_s);
    rdbOpc2->setText(u"Alíq. Nacional"_s);
    rdbOpc3->setText(u"Alíq. Importados"_s);
    rdbUF = new QRadioButton(u"UF"_s, rdbOpc3->parentWidget());
    rdbUF->setObjectName(u"rdbUF"_s);
    if (auto *box = qobject_cast<QBoxLayout *>(rdbOpc3->parentWidget()->layout()))
        box->insertWidget(box->indexOf(rdbOpc3) + 1, rdbUF);
    rdbOpc1->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsIBPTAX.setSql(u"SELECT * FROM NF_IBPTAX WHERE COD_EMP = ? ORDER BY UF, NCM"_s);
    adodtsIBPTAX.setParams({db::currentCompany()});
    adodtsIBPTAX.setUpdateTable(u"NF_IBPTAX"_s);
    setDataset(&adodtsIBPTAX);
    model()->setColumns({{u"UF"_s, u"UF"_s},
                         {u"NCM"_s, u"NCM"_s},
                         {u"EX"_s, u"Exceção Fiscal"_s},
                         {u"TABELA"_s, u"Tabela"_s},
                         {u"ALIQ_ESTADUAL"_s, u"Aliq Estadual"_s},
                         {u"ALIQ_MUNICIPAL"_s, u"Aliq Municipal"_s},
                         {u"ALIQ_NAC"_s, u"Aliq Federal Nacional"_s},
                         {u"ALIQ_IMP"_s, u"Aliq Federal Importados"_s},
                         {u"DESCRICAO"_s, u"Descrição"_s},
                         {u"DT_VIGENCIA_INICIO"_s, u"Início Vigência"_s},
                         {u"DT_VIGENCIA_FIM"_s, u"Final Vigência"_s}});
    montaDetalhe();
    for (QRadioButton *b : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(b, &QRadioButton::clicked, this, [this] {
            ui::guarded([this] {
                edtTxtPesquisa->clear();
                edtTxtPesquisa->setFocus();
                PesquisaIBPTAX(false);
            });
        });
    rebindAction(actNovo, &TfrmIBPTAX::actNovoExecute);
    rebindAction(actAlterar, &TfrmIBPTAX::actAlterarExecute);
    rebindAction(actSalvar, &TfrmIBPTAX::actSalvarExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaIBPTAX(ckbTodosRegistros->isChecked());
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { mostraDatas(); });
}

TfrmIBPTAX::~TfrmIBPTAX()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmIBPTAX::Caption()
{
    return u":: IBPTAX ::"_s;
}

void TfrmIBPTAX::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *grade = new QGridLayout;
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    dblckUF = new QComboBox(tbsDetalhe);
    dblckUF->setObjectName(u"dblckUF"_s);
    edtNCM = edit("edtNCM");
    edtEX = edit("edtEX");
    edtTabela = edit("edtTabela");
    edtDescricao = edit("edtDescricao");
    edtVersao = edit("edtVersao");
    edtAliqEstadual = edit("edtAliqEstadual");
    edtAliqMunicipal = edit("edtAliqMunicipal");
    edtAliqNac = edit("edtAliqNac");
    edtAliqImp = edit("edtAliqImp");
    edtDataInicial = edit("edtDataInicial");
    edtDataFinal = edit("edtDataFinal");
    edtDataInicial->setInputMask(u"99/99/9999;_"_s);
    edtDataFinal->setInputMask(u"99/99/9999;_"_s);
    const auto par = [&](int row, const QString &a, QWidget *wa, const QString &b, QWidget *wb) {
        grade->addWidget(new QLabel(a, tbsDetalhe), row, 0);
        grade->addWidget(wa, row, 1);
        grade->addWidget(new QLabel(b, tbsDetalhe), row, 2);
        grade->addWidget(wb, row, 3);
    };
    par(0, u"UF"_s, dblckUF, u"NCM "_s, edtNCM);
    par(1, u"Exceção Fiscal"_s, edtEX, u"Tabela"_s, edtTabela);
    par(2, u"Descrição"_s, edtDescricao, u"Versão"_s, edtVersao);
    par(3, u"Tributação Estadual"_s, edtAliqEstadual, u"Tributação Municipal"_s, edtAliqMunicipal);
    par(4, u"Tributação Federal Nacional"_s, edtAliqNac, u"Tributação Federal Importado"_s,
        edtAliqImp);
    par(5, u"Data Inicial"_s, edtDataInicial, u"Data Final"_s, edtDataFinal);
    layout->addLayout(grade);
    layout->addWidget(new QLabel(u"O cálculo dos impostos da Lei da Transparência é baseado na "
                                 "somatória \ndas tributações estadual, municipal e federal."_s,
                                 tbsDetalhe));
    layout->addStretch(1);

    QSqlQuery estados = adodtsIBPTAX.database()->exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (estados.next())
        dblckUF->addItem(estados.value(0).toString(), estados.value(0).toString());

    binder_ = new ui::DatasetEditorBinder(adodtsIBPTAX, this);
    binder_->bindCombo(dblckUF, u"UF"_s);
    binder_->bindText(edtNCM, u"NCM"_s);
    binder_->bindNumber(edtEX, u"EX"_s, 0);
    binder_->bindText(edtTabela, u"TABELA"_s);
    binder_->bindText(edtDescricao, u"DESCRICAO"_s);
    binder_->bindText(edtVersao, u"VERSAO"_s);
    binder_->bindNumber(edtAliqEstadual, u"ALIQ_ESTADUAL"_s, 3);
    binder_->bindNumber(edtAliqMunicipal, u"ALIQ_MUNICIPAL"_s, 3);
    binder_->bindNumber(edtAliqNac, u"ALIQ_NAC"_s, 3);
    binder_->bindNumber(edtAliqImp, u"ALIQ_IMP"_s, 3);
}

void TfrmIBPTAX::mostraDatas()
{
    const auto mostra = [this](QLineEdit *e, const char16_t *campo) {
        const bool temLinha = adodtsIBPTAX.Active() && !adodtsIBPTAX.IsEmpty();
        const QDate d = temLinha ? db::toDate(adodtsIBPTAX.FieldByName(QString::fromUtf16(campo)).Value())
                                 : QDate();
        e->setText(d.isValid() ? d.toString(kFormatoData) : QString());
    };
    mostra(edtDataInicial, u"DT_VIGENCIA_INICIO");
    mostra(edtDataFinal, u"DT_VIGENCIA_FIM");
    AjustaEdicaoIBPTAX();
}

void TfrmIBPTAX::AjustaEdicaoIBPTAX()
{
    const bool editando = adodtsIBPTAX.State() == db::DatasetState::Insert ||
                          adodtsIBPTAX.State() == db::DatasetState::Edit;
    QVariantMap linha;
    if (adodtsIBPTAX.Active() && !adodtsIBPTAX.IsEmpty())
        linha.insert(u"USUARIO_CAD"_s, adodtsIBPTAX.FieldByName(u"USUARIO_CAD"_s).Value());
    const bool datas = editando && VigenciaIBPTAXEditavel(linha);
    edtDataInicial->setReadOnly(!datas);
    edtDataFinal->setReadOnly(!datas);
}

void TfrmIBPTAX::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 16);
    TfrmTempManut::FormShow();
    PesquisaIBPTAX(false);
}

void TfrmIBPTAX::PesquisaIBPTAX(bool todos)
{
    using O = OpcaoPesquisaIBPTAX;
    const O opcao = rdbOpc1->isChecked()   ? O::NCM
                    : rdbOpc2->isChecked() ? O::AliqNacional
                    : rdbOpc3->isChecked() ? O::AliqImportados
                                           : O::UF;
    const ConsultaRegistro c = invoicing::PesquisaIBPTAX(
        db::currentCompany(), opcao, todos ? QString() : edtTxtPesquisa->text(),
        ckbPorSemelhanca->isChecked());
    adodtsIBPTAX.Close();
    adodtsIBPTAX.setSql(c.sql);
    adodtsIBPTAX.setParams(c.params);
    adodtsIBPTAX.setUpdateTable(u"NF_IBPTAX"_s);
    adodtsIBPTAX.Open();
    binder_->load();
    mostraDatas();
}

void TfrmIBPTAX::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsIBPTAX.State() != db::DatasetState::Insert)
        return;
    adodtsIBPTAX.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsIBPTAX.FieldByName(u"EX"_s).SetValue(0);
    adodtsIBPTAX.FieldByName(u"TABELA"_s).SetValue(u"0"_s);
    const QVariant uf = adodtsIBPTAX.database()->scalar(
        u"SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"_s, {db::currentCompany()});
    adodtsIBPTAX.FieldByName(u"UF"_s).SetValue(uf.toString().trimmed());
    binder_->load();
    mostraDatas();
}

void TfrmIBPTAX::actAlterarExecute()
{
    TfrmTempManut::actAlterarExecute();
    AjustaEdicaoIBPTAX();
}

void TfrmIBPTAX::voltaLista()
{
    if (adodtsIBPTAX.State() != db::DatasetState::Browse)
        adodtsIBPTAX.Cancel();
    PesquisaIBPTAX(ckbTodosRegistros->isChecked());
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmIBPTAX::actSalvarExecute()
{
    const db::DatasetState estado = adodtsIBPTAX.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    const QDate inicio = QDate::fromString(edtDataInicial->text(), kFormatoData);
    const QDate fim = QDate::fromString(edtDataFinal->text(), kFormatoData);
    adodtsIBPTAX.FieldByName(u"DT_VIGENCIA_INICIO"_s)
        .SetValue(inicio.isValid() ? QVariant(QDateTime(inicio, QTime(0, 0))) : QVariant());
    adodtsIBPTAX.FieldByName(u"DT_VIGENCIA_FIM"_s)
        .SetValue(fim.isValid() ? QVariant(QDateTime(fim, QTime(0, 0))) : QVariant());
    QVariantMap linha;
    for (const char16_t *c :
         {u"NCM", u"EX", u"UF", u"VERSAO", u"DT_VIGENCIA_INICIO", u"DT_VIGENCIA_FIM"})
        linha.insert(QString::fromUtf16(c), adodtsIBPTAX.FieldByName(QString::fromUtf16(c)).Value());
    linha[u"DT_VIGENCIA_INICIO"_s] = inicio.isValid() ? QVariant(inicio) : QVariant();
    linha[u"DT_VIGENCIA_FIM"_s] = fim.isValid() ? QVariant(fim) : QVariant();
    const RecusaRegistro recusa = ValidaIBPTAX(linha);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        QWidget *foco = recusa.campo == u"DT_VIGENCIA_INICIO"_s ? edtDataInicial
                        : recusa.campo == u"DT_VIGENCIA_FIM"_s  ? edtDataFinal
                                                                : binder_->editor(recusa.campo);
        if (foco)
            foco->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QDateTime agora = adodtsIBPTAX.database()->serverDateTime();
    const bool novo = estado == db::DatasetState::Insert;
    adodtsIBPTAX.FieldByName(novo ? u"USUARIO_CAD"_s : u"USUARIO_ALT"_s).SetValue(user.nickname);
    adodtsIBPTAX.FieldByName(novo ? u"DATA_CAD"_s : u"DATA_ALT"_s).SetValue(agora);
    adodtsIBPTAX.Post();
    voltaLista();
    setStatus(u"Gravado"_s);
}

} // namespace tarvo::invoicing
