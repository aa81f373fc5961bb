#include "invoicing/ui/frm_incentivo_fiscal.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/leis_fiscais_register.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kSelect =
    u"SELECT INC.*, PRO.DESCRICAO AS DESCRICAO_PRODUTO FROM NF_INCENTIVO_FISCAL_PROD INC"
    " LEFT JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = INC.COD_EMP AND PRO.COD_PROD = INC.COD_PROD"
    " WHERE INC.COD_EMP = ?"_s;

void preenche(QComboBox *c, db::Database &db, const QString &sql, const QVariantList &params)
{
    c->clear();
    c->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        c->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
}

} // namespace

TfrmIncentivoFiscal::TfrmIncentivoFiscal(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adodtsIncentivoFiscal(&db)
{
    setObjectName(u"frmIncentivoFiscal"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Código"_s);
    rdbOpc2->setText(u"Descrição"_s);
    rdbOpc3->hide();
    rdbOpc1->setChecked(true);
    ckbSYSPorSemelhanca->setChecked(true);
    adodtsIncentivoFiscal.setSql(kSelect + u" ORDER BY PRO.COD_PROD"_s);
    adodtsIncentivoFiscal.setParams({db::currentCompany()});
    setDataset(&adodtsIncentivoFiscal);
    model()->setColumns({{u"COD_DIV"_s, u"Filial"_s},
                         {u"COD_PROD"_s, u"Código"_s},
                         {u"DESCRICAO_PRODUTO"_s, u"Produto"_s},
                         {u"PERC_INCENT_BC_ICMS"_s, u"Perc.Incentivo BC ICMS"_s},
                         {u"PERC_DESP_ACESSOR"_s, u"Perc.Desp.Acessor."_s},
                         {u"ATIVO"_s, u"Ativo"_s},
                         {u"COD_TRAT_FISC"_s, u"Tratamento"_s},
                         {u"COD_LEI"_s, u"Cód.Lei"_s},
                         {u"COD_FISCAL"_s, u"Texto Fiscal"_s},
                         {u"ALIQ_ICMS"_s, u"Aliq ICMS"_s},
                         {u"RED_BC_ICMS"_s, u"Red ICMS"_s},
                         {u"ALIQ_MVA"_s, u"MVA"_s},
                         {u"ALIQ_ICMS_ST"_s, u"Aliq ICMS ST"_s},
                         {u"RED_BC_ICMS_ST"_s, u"Red ICMS ST"_s}});
    montaDetalhe();
    rebindAction(actNovo, &TfrmIncentivoFiscal::actNovoExecute);
    rebindAction(actAlterar, &TfrmIncentivoFiscal::actAlterarExecute);
    rebindAction(actSalvar, &TfrmIncentivoFiscal::actSalvarExecute);
    rebindAction(actExcluir, &TfrmIncentivoFiscal::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaIncentivos(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmIncentivoFiscal::~TfrmIncentivoFiscal()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmIncentivoFiscal::Caption()
{
    return u":: Incentivo Fiscal por Produto ::"_s;
}

void TfrmIncentivoFiscal::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *campos = new QFormLayout;
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(tbsDetalhe);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    const auto combo = [](const char *name, QWidget *parent) {
        auto *c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    dblckFilial = combo("dblckFilial", tbsDetalhe);
    edtProduto = edit("edtProduto");
    edtDescricaoProduto = edit("edtDescricaoProduto");
    edtDescricaoProduto->setReadOnly(true);
    dblckTratFisc = combo("dblckTratFisc", tbsDetalhe);
    dblckAtivo = combo("dblckAtivo", tbsDetalhe);
    dblckAtivo->addItem(u"Sim"_s, u"S"_s);
    dblckAtivo->addItem(u"Não"_s, u"N"_s);
    edtPercIncentBC = edit("edtPercIncentBC");
    edtPercDespAcessor = edit("edtPercDespAcessor");
    dblckLeiFiscal = combo("dblckLeiFiscal", tbsDetalhe);
    campos->addRow(u"Filial"_s, dblckFilial);
    campos->addRow(u"Produto"_s, edtProduto);
    campos->addRow(QString(), edtDescricaoProduto);
    campos->addRow(u"Tratamento Fiscal"_s, dblckTratFisc);
    campos->addRow(u"Ativo"_s, dblckAtivo);
    campos->addRow(u"Incentivo Fiscal BC ICMS"_s, edtPercIncentBC);
    campos->addRow(u"Despesas Acessórias"_s, edtPercDespAcessor);
    campos->addRow(u"Nº Decreto/Lei"_s, dblckLeiFiscal);
    layout->addLayout(campos);
    grpTributacao = new QGroupBox(u"Tributação a ser considerada"_s, tbsDetalhe);
    grpTributacao->setObjectName(u"grpTributacao"_s);
    auto *tributos = new QFormLayout(grpTributacao);
    dblckTextoFiscal = combo("dblckTextoFiscal", grpTributacao);
    tributos->addRow(u"Texto Fiscal"_s, dblckTextoFiscal);
    layout->addWidget(grpTributacao);
    layout->addStretch(1);

    binder_ = new ui::DatasetEditorBinder(adodtsIncentivoFiscal, this);
    binder_->bindCombo(dblckFilial, u"COD_DIV"_s);
    binder_->bindNumber(edtProduto, u"COD_PROD"_s, 0);
    binder_->bindDisplay(edtDescricaoProduto, u"DESCRICAO_PRODUTO"_s);
    binder_->bindCombo(dblckTratFisc, u"COD_TRAT_FISC"_s);
    binder_->bindCombo(dblckAtivo, u"ATIVO"_s);
    binder_->bindNumber(edtPercIncentBC, u"PERC_INCENT_BC_ICMS"_s, 2);
    binder_->bindNumber(edtPercDespAcessor, u"PERC_DESP_ACESSOR"_s, 2);
    binder_->bindCombo(dblckLeiFiscal, u"COD_LEI"_s);
    binder_->bindCombo(dblckTextoFiscal, u"COD_FISCAL"_s);
    const struct {
        const char *name;
        const char16_t *label;
        const char16_t *field;
    } taxas[] = {{"edtAliqIcms", u"Aliq.ICMS", u"ALIQ_ICMS"},
                 {"edtRedBcIcms", u"Red.BC.ICMS", u"RED_BC_ICMS"},
                 {"edtAliqIcmsSt", u"Aliq.ICMS ST", u"ALIQ_ICMS_ST"},
                 {"edtRedBcIcmsSt", u"Red.BC.ICMS.ST", u"RED_BC_ICMS_ST"},
                 {"edtAliqMva", u"Aliq.MVA", u"ALIQ_MVA"}};
    for (const auto &t : taxas) {
        auto *e = new QLineEdit(grpTributacao);
        e->setObjectName(QString::fromLatin1(t.name));
        tributos->addRow(QString::fromUtf16(t.label), e);
        binder_->bindNumber(e, QString::fromUtf16(t.field), 2);
    }

    connect(edtProduto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtProdutoExit(); }); });
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialClick(); }); });
    connect(dblckLeiFiscal, &QComboBox::activated, this, [this] { dblckLeiFiscalClick(); });
}

void TfrmIncentivoFiscal::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 15);
    TfrmTempManut::FormShow();
    db::Database &db = *adodtsIncentivoFiscal.database();
    const int empresa = db::currentCompany();
    preenche(dblckFilial, db,
             u"SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' || RAZAO_SOCIAL"
             " FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
             {empresa});
    preenche(dblckTratFisc, db,
             u"SELECT COD_TRAT_FISC, COD_FISCAL || ' - ' || DESCRICAO FROM NF_TRAT_FISC"
             " WHERE COD_EMP = ? AND INCENTIVO_FISCAL = 'S' ORDER BY COD_FISCAL"_s,
             {empresa});
    preenche(dblckTextoFiscal, db,
             u"SELECT COD_FISCAL, CAST(COD_FISCAL AS VARCHAR(10)) || ' - ' || DESCRICAO"
             " FROM CE_FISCAL WHERE COD_EMP = ? ORDER BY COD_FISCAL"_s,
             {empresa});
    PesquisaIncentivos(false);
}

void TfrmIncentivoFiscal::dblckFilialClick()
{
    preenche(dblckLeiFiscal, *adodtsIncentivoFiscal.database(),
             u"SELECT COD_LEI, DECRETO FROM NF_LEIS_FISCAIS WHERE COD_EMP = ? AND COD_DIV = ?"
             " ORDER BY DECRETO"_s,
             {db::currentCompany(), dblckFilial->currentData().toInt()});
    binder_->load();
    dblckLeiFiscalClick();
}

void TfrmIncentivoFiscal::dblckLeiFiscalClick()
{
    grpTributacao->setEnabled(dblckLeiFiscal->currentData().toInt() > 0);
}

void TfrmIncentivoFiscal::PesquisaIncentivos(bool todos)
{
    QString sql = kSelect;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool codigo = rdbOpc1->isChecked();
    if (!todos && !texto.isEmpty()) {
        const QString coluna =
            codigo ? u"CAST(INC.COD_PROD AS VARCHAR(12))"_s : u"UPPER(PRO.DESCRICAO)"_s;
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND "_s + coluna + db::likeOperator();
            params << db::likeContains(texto.toUpper());
        } else {
            sql += u" AND "_s + coluna + u" = ?"_s;
            params << texto.toUpper();
        }
    }
    sql += codigo ? u" ORDER BY PRO.COD_PROD"_s : u" ORDER BY PRO.DESCRICAO"_s;
    adodtsIncentivoFiscal.Close();
    adodtsIncentivoFiscal.setSql(sql);
    adodtsIncentivoFiscal.setParams(params);
    adodtsIncentivoFiscal.Open();
    dblckFilialClick();
}

void TfrmIncentivoFiscal::edtProdutoExit()
{
    const db::DatasetState estado = adodtsIncentivoFiscal.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    db::Field &descricao = adodtsIncentivoFiscal.FieldByName(u"DESCRICAO_PRODUTO"_s);
    if (edtProduto->text().trimmed().isEmpty()) {
        descricao.SetValue(QVariant());
        binder_->load();
        return;
    }
    const std::optional<QString> nome =
        app::DescricaoProduto(*adodtsIncentivoFiscal.database(), db::currentCompany(),
                              edtProduto->text().trimmed().toInt());
    if (!nome || nome->isNull()) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtProduto->setFocus();
        return;
    }
    descricao.SetValue(*nome);
    binder_->load();
}

QVariantMap TfrmIncentivoFiscal::linhaAtual() const
{
    QVariantMap l;
    for (const QString &c : TabelaIncentivoFiscal().colunas)
        if (const db::Field *f = adodtsIncentivoFiscal.FindField(c))
            l.insert(c, f->Value());
    return l;
}

void TfrmIncentivoFiscal::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsIncentivoFiscal.State() != db::DatasetState::Insert)
        return;
    adodtsIncentivoFiscal.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsIncentivoFiscal.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    antes_.clear();
    binder_->load();
    dblckLeiFiscalClick();
}

void TfrmIncentivoFiscal::actAlterarExecute()
{
    antes_ = linhaAtual();
    TfrmTempManut::actAlterarExecute();
}

void TfrmIncentivoFiscal::voltaLista()
{
    if (adodtsIncentivoFiscal.State() != db::DatasetState::Browse)
        adodtsIncentivoFiscal.Cancel();
    PesquisaIncentivos(ckbTodosRegistros->isChecked());
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    binder_->load();
}

void TfrmIncentivoFiscal::actSalvarExecute()
{
    const db::DatasetState estado = adodtsIncentivoFiscal.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    const QVariantMap linha = linhaAtual();
    db::Database &db = *adodtsIncentivoFiscal.database();
    const RecusaRegistro recusa = ValidaIncentivoFiscal(db, db::currentCompany(), linha, antes_);
    if (!recusa.vazia()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        if (QWidget *w = binder_->editor(recusa.campo))
            w->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    GravaIncentivoFiscal(db, db::currentCompany(), linha, antes_, user.name);
    antes_.clear();
    voltaLista();
    setStatus(u"Gravado"_s);
}

void TfrmIncentivoFiscal::actExcluirExecute()
{
    if (!browseMode() || !adodtsIncentivoFiscal.Active() || adodtsIncentivoFiscal.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    const QVariantMap l = linhaAtual();
    db::Database &db = *adodtsIncentivoFiscal.database();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ExcluiIncentivoFiscal(db, db::currentCompany(), l, user.name);
    voltaLista();
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::invoicing
