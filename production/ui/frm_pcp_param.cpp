#include "production/ui/frm_pcp_param.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "production/parametros_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QDateEdit *campoData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

TfrmPCPParam::TfrmPCPParam(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPParam"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 1);
    setDataset(&dados_);
    montaPesquisa();
    montaDetalhe();
    dados_.AfterScroll = [this](db::Dataset &) { mostraRegistro(); };
    dados_.AfterOpen = [this](db::Dataset &) { mostraRegistro(); };
    abreLista(false);
    rebindAction(actNovo, &TfrmPCPParam::actNovoExecute);
    rebindAction(actSalvar, &TfrmPCPParam::actSalvarExecute);
    rebindAction(actExcluir, &TfrmPCPParam::actExcluirExecute);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] { abreLista(false); });
}

TfrmPCPParam::~TfrmPCPParam()
{
    dados_.AfterScroll = nullptr;
    dados_.AfterOpen = nullptr;
    setDataset(nullptr);
}

QString TfrmPCPParam::Caption()
{
    return u":: PCP - Parâmetros :: "_s;
}

void TfrmPCPParam::montaPesquisa()
{
    rdbOpc1->setText(u"Período"_s);
    rdbOpc1->setChecked(true);
    rdbOpc2->hide();
    rdbOpc3->hide();
    edtTxtPesquisa->hide();
    ckbPorSemelhanca->hide();
    const QDate hoje = db::DataHoraServidor(*dados_.database()).date();
    dtpPesqIni = campoData(pnlPesquisa, u"dtpPesqIni"_s);
    dtpPesqFim = campoData(pnlPesquisa, u"dtpPesqFim"_s);
    dtpPesqIni->setDate(hoje);
    dtpPesqFim->setDate(hoje);
    btnBusca = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnBusca->setObjectName(u"btnBusca"_s);
    // The template's search row is a box layout: the period goes at its end.
    if (auto *l = qobject_cast<QBoxLayout *>(pnlPesquisa->layout())) {
        l->addWidget(dtpPesqIni);
        l->addWidget(new QLabel(u"à"_s, pnlPesquisa));
        l->addWidget(dtpPesqFim);
        l->addWidget(btnBusca);
    }
    connect(btnBusca, &QPushButton::clicked, this, [this] { actBuscaExecute(); });
}

void TfrmPCPParam::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodigo = CampoPcp(tbsDetalhe, u"dbeCodigo"_s, true);
    dbeCodigo->setMaximumWidth(100);
    dbeDescricao = CampoPcp(tbsDetalhe, u"dbeDescricao"_s);
    dbeDescricao->setMaxLength(40);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    dtpPlanoIni = campoData(tbsDetalhe, u"dtpPlanoIni"_s);
    dtpPlanoFim = campoData(tbsDetalhe, u"dtpPlanoFim"_s);
    dbcPedVdaNFat = SimNaoPcp(tbsDetalhe, u"dbcPedVdaNFat"_s);
    dbcPedCompNReceb = SimNaoPcp(tbsDetalhe, u"dbcPedCompNReceb"_s);
    dbcHabMovEst = SimNaoPcp(tbsDetalhe, u"dbcHabMovEst"_s);
    dbcCarItensOp = SimNaoPcp(tbsDetalhe, u"dbcCarItensOp"_s);
    dbcQtdInsumos = SimNaoPcp(tbsDetalhe, u"dbcQtdInsumos"_s);
    dbcQtdInsumosIgualOp = SimNaoPcp(tbsDetalhe, u"dbcQtdInsumosIgualOp"_s);
    lblMovEst = new QLabel(u"Movimenta estoque"_s, tbsDetalhe);
    dbcMovEst = new QComboBox(tbsDetalhe);
    dbcMovEst->setObjectName(u"dbcMovEst"_s);
    dbcMovEst->addItem(u"01-Fisico"_s, 0);
    dbcMovEst->addItem(u"02-Fiscal"_s, 1);
    dbcMovEst->addItem(u"03-Ambos"_s, 2);
    dbeUsuarioCad = CampoPcp(tbsDetalhe, u"dbeUsuarioCad"_s, true);
    dbeDataCad = CampoPcp(tbsDetalhe, u"dbeDataCad"_s, true);
    dbeUsuarioAlt = CampoPcp(tbsDetalhe, u"dbeUsuarioAlt"_s, true);
    dbeDataAlt = CampoPcp(tbsDetalhe, u"dbeDataAlt"_s, true);
    int linha = 0;
    const auto rotulo = [&](const QString &texto, QWidget *w) {
        l->addWidget(new QLabel(texto, tbsDetalhe), linha, 0);
        l->addWidget(w, linha++, 1);
    };
    rotulo(u"Código"_s, dbeCodigo);
    l->addWidget(new QLabel(u"Descrição"_s, tbsDetalhe), linha, 0);
    l->addWidget(dbeDescricao, linha++, 1, 1, 3);
    rotulo(u"Filial"_s, dblcbFilial);
    l->addWidget(new QLabel(u"Período do Plano"_s, tbsDetalhe), linha, 0);
    l->addWidget(dtpPlanoIni, linha, 1);
    l->addWidget(new QLabel(u"à"_s, tbsDetalhe), linha, 2);
    l->addWidget(dtpPlanoFim, linha++, 3);
    rotulo(u"Levar em conta pedidos de venda empenhados ?"_s, dbcPedVdaNFat);
    rotulo(u"Levar em conta compras ainda não recebidas ?"_s, dbcPedCompNReceb);
    rotulo(u"Habilita movimentação de estoque ?"_s, dbcHabMovEst);
    l->addWidget(lblMovEst, linha - 1, 2);
    l->addWidget(dbcMovEst, linha - 1, 3);
    rotulo(u"Carregar os itens do Plano de Produção ao cadastrar uma OP ?"_s, dbcCarItensOp);
    rotulo(u"Permitir salvar a OP com a quantidade de insumos igual a zero ?"_s, dbcQtdInsumos);
    rotulo(u"Qtd.(Produzida + Perda) dos Insumos sempre igual ao da OP ?"_s, dbcQtdInsumosIgualOp);
    l->addWidget(GrupoCarimboPcp(tbsDetalhe, u"Cadastro"_s, dbeUsuarioCad, dbeDataCad), linha, 0, 1, 2);
    l->addWidget(GrupoCarimboPcp(tbsDetalhe, u"Alteração"_s, dbeUsuarioAlt, dbeDataAlt), linha++, 2,
                 1, 2);
    l->setRowStretch(linha, 1);
    l->setColumnStretch(3, 1);
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindDisplay(dbeCodigo, u"COD_PARAM"_s);
    binder_->bindText(dbeDescricao, u"DESCRICAO"_s, true);
    binder_->bindCombo(dblcbFilial, u"COD_DIV"_s);
    binder_->bindCombo(dbcPedVdaNFat, u"PED_VDA_N_FAT"_s);
    binder_->bindCombo(dbcPedCompNReceb, u"PED_COMP_N_RECEB"_s);
    binder_->bindCombo(dbcHabMovEst, u"HAB_MOV_EST"_s);
    binder_->bindCombo(dbcMovEst, u"MOV_EST_FISCFISIC"_s);
    binder_->bindCombo(dbcCarItensOp, u"CAR_ITENS_OP"_s);
    binder_->bindCombo(dbcQtdInsumos, u"QTD_INSUMOS"_s);
    binder_->bindCombo(dbcQtdInsumosIgualOp, u"QTD_INSUMOS_IGUAL_OP"_s);
    binder_->bindDisplay(dbeUsuarioCad, u"USUARIO_CAD"_s);
    binder_->bindDisplay(dbeDataCad, u"DT_HR_CAD"_s);
    binder_->bindDisplay(dbeUsuarioAlt, u"USUARIO_ALT"_s);
    binder_->bindDisplay(dbeDataAlt, u"DT_HR_ALT"_s);
    for (QComboBox *c : {dbcHabMovEst, dbcCarItensOp, dbcQtdInsumos, dbcQtdInsumosIgualOp})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { mostraMovEst(); });
}

void TfrmPCPParam::mostraMovEst()
{
    const bool visivel = dbcHabMovEst->currentData() == u"S"_s;
    lblMovEst->setVisible(visivel);
    dbcMovEst->setVisible(visivel);
}

void TfrmPCPParam::mostraRegistro()
{
    const bool editando = dados_.State() == db::DatasetState::Insert ||
                          dados_.State() == db::DatasetState::Edit;
    if (!editando && dados_.Active() && !dados_.IsEmpty()) {
        dtpPlanoIni->setDate(dados_.FieldByName(u"DT_PLANO_INI"_s).AsDateTime().date());
        dtpPlanoFim->setDate(dados_.FieldByName(u"DT_PLANO_FIM"_s).AsDateTime().date());
    }
    dtpPlanoIni->setEnabled(editando);
    dtpPlanoFim->setEnabled(editando);
    if (binder_)
        binder_->load();
    mostraMovEst();
}

void TfrmPCPParam::abreLista(bool periodo)
{
    std::optional<std::pair<QDate, QDate>> faixa;
    if (periodo && !ckbTodosRegistros->isChecked())
        faixa = std::pair(dtpPesqIni->date(), dtpPesqFim->date());
    QString sql = u"SELECT * FROM PCP_PARAM WHERE COD_EMP = ?"_s;
    QVariantList params{db::currentCompany()};
    if (faixa) {
        sql += u" AND DT_PLANO_FIM >= ? AND DT_PLANO_FIM < ?"_s;
        params << QDateTime(faixa->first, QTime(0, 0))
               << QDateTime(faixa->second.addDays(1), QTime(0, 0));
    }
    dados_.Close();
    dados_.setSql(sql + u" ORDER BY COD_PARAM"_s);
    dados_.setParams(params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},
                   {u"COD_PARAM", u"Cod.Param."},
                   {u"DESCRICAO", u"Descrição"},
                   {u"DT_PLANO_INI", u"Data Plano Inicial"},
                   {u"DT_PLANO_FIM", u"Data Plano Final"},
                   {u"PED_VDA_N_FAT", u"Considera Ped.Vda Aberto"},
                   {u"PED_COMP_N_RECEB", u"Considera Compra não Recebida"},
                   {u"USUARIO_CAD", u"Usuário Cad."},
                   {u"DT_HR_CAD", u"Dt./Hr. Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."},
                   {u"DT_HR_ALT", u"Dt./Hr. Alt."}};
    for (const auto &t : titulos)
        dados_.FieldByName(QString::fromUtf16(t.campo)).SetDisplayLabel(QString::fromUtf16(t.titulo));
    for (const char16_t *oculto : {u"COD_EMP", u"HAB_MOV_EST", u"MOV_EST_FISCFISIC",
                                   u"CAR_ITENS_OP", u"QTD_INSUMOS", u"QTD_INSUMOS_IGUAL_OP"})
        dados_.FieldByName(QString::fromUtf16(oculto)).SetVisible(false);
    mostraRegistro();
}

void TfrmPCPParam::Pesquisar()
{
    abreLista(true);
}

void TfrmPCPParam::actBuscaExecute()
{
    abreLista(true);
}

void TfrmPCPParam::FormShow()
{
    ui::TfrmTempManut::FormShow();
    mostraRegistro();
}

void TfrmPCPParam::actNovoExecute()
{
    // The branch chosen before the empty record clears the list.
    const int filial = (dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                             : dblcbFilial->itemData(0))
                           .toInt();
    ui::TfrmTempManut::actNovoExecute();
    if (dados_.State() != db::DatasetState::Insert)
        return;
    const ParametroPcp p = NovoParametroPcp(*dados_.database(), db::currentCompany(), filial);
    dados_.FieldByName(u"COD_DIV"_s).SetValue(p.filial);
    const struct {
        const char16_t *campo;
        const QString &valor;
    } chaves[] = {{u"PED_VDA_N_FAT", p.pedVdaNFat}, {u"PED_COMP_N_RECEB", p.pedCompNReceb},
                  {u"HAB_MOV_EST", p.habMovEst},     {u"CAR_ITENS_OP", p.carItensOp},
                  {u"QTD_INSUMOS", p.qtdInsumos},    {u"QTD_INSUMOS_IGUAL_OP", p.qtdInsumosIgualOp}};
    for (const auto &c : chaves)
        dados_.FieldByName(QString::fromUtf16(c.campo)).SetAsString(c.valor);
    dados_.FieldByName(u"MOV_EST_FISCFISIC"_s).SetValue(p.movEstFiscFisic.value_or(0));
    dtpPlanoIni->setDate(p.dtPlanoIni);
    dtpPlanoFim->setDate(p.dtPlanoFim);
    mostraRegistro();
    dbeDescricao->setFocus();
}

void TfrmPCPParam::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    ParametroPcp p;
    const auto texto = [this](const char16_t *campo) {
        return dados_.FieldByName(QString::fromUtf16(campo)).AsString();
    };
    p.codParam = estado == db::DatasetState::Insert ? 0 : dados_.FieldByName(u"COD_PARAM"_s).AsInteger();
    p.filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    p.descricao = texto(u"DESCRICAO");
    p.dtPlanoIni = dtpPlanoIni->date();
    p.dtPlanoFim = dtpPlanoFim->date();
    p.pedVdaNFat = texto(u"PED_VDA_N_FAT");
    p.pedCompNReceb = texto(u"PED_COMP_N_RECEB");
    p.habMovEst = texto(u"HAB_MOV_EST");
    if (!dados_.FieldByName(u"MOV_EST_FISCFISIC"_s).IsNull())
        p.movEstFiscFisic = dados_.FieldByName(u"MOV_EST_FISCFISIC"_s).AsInteger();
    p.carItensOp = texto(u"CAR_ITENS_OP");
    p.qtdInsumos = texto(u"QTD_INSUMOS");
    p.qtdInsumosIgualOp = texto(u"QTD_INSUMOS_IGUAL_OP");
    RecusaPcp r;
    try {
        r = GravaParametroPcp(*dados_.database(), p, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        QWidget *foco = r.campo == u"DESCRICAO"_s       ? static_cast<QWidget *>(dbeDescricao)
                        : r.campo == u"DT_PLANO_FIM"_s ? static_cast<QWidget *>(dtpPlanoFim)
                                                       : static_cast<QWidget *>(dtpPlanoIni);
        foco->setFocus();
        return;
    }
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    abreLista(false);
    dados_.Locate(u"COD_PARAM"_s, p.codParam);
    mostraRegistro();
}

void TfrmPCPParam::actExcluirExecute()
{
    if (!ExcluiRegistroPcp(dados_, u"COD_PARAM"_s, ExcluiParametroPcp))
        return;
    setStatus(u"Excluido"_s);
    abreLista(false);
}

} // namespace tarvo::production
