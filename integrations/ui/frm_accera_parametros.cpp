#include "integrations/ui/frm_accera_parametros.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "integrations/accera_parametros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *editLista(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(250);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), e));
    return e;
}

QGroupBox *escolha(QWidget *pai, const QString &titulo, QRadioButton *&a, const QString &textoA,
                   QRadioButton *&b, const QString &textoB)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *h = new QHBoxLayout(g);
    a = new QRadioButton(textoA, g);
    b = new QRadioButton(textoB, g);
    h->addWidget(a);
    h->addWidget(b);
    h->addStretch();
    return g;
}

} // namespace

TfrmAcceraParametros::TfrmAcceraParametros(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmAcceraParametros"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(u"Vendas"_s, 13, 10);
    edtUniqueTable->setText(u"VD_PARAM_ACCERA"_s);
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    dados_.setSql(u"SELECT * FROM VD_PARAM_ACCERA WHERE COD_EMP = :COD_EMP"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(u"VD_PARAM_ACCERA"_s);
    setDataset(&dados_);
    pnlPesquisa->hide();
    QSqlQuery q = db.exec(u"SELECT COD_TIPO_OP, DESCRICAO FROM VD_TIPOMOVTO"
                          " WHERE COD_EMP = ? AND TIPO = 'S' ORDER BY COD_TIPO_OP"_s,
                          {db::currentCompany()});
    while (q.next())
        tiposVenda_.append({q.value(0).toInt(), q.value(1).toString().trimmed()});

    auto *v = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QHBoxLayout;
    auto *f = new QFormLayout;
    dbedtTipoMovtoVenda = editLista(tbsDetalhe, "dbedtTipoMovtoVenda");
    dbedtTipoMovtoBonif = editLista(tbsDetalhe, "dbedtTipoMovtoBonif");
    dbedtTipoMovtoDevol = editLista(tbsDetalhe, "dbedtTipoMovtoDevol");
    dbedtTipoMovtoTransf = editLista(tbsDetalhe, "dbedtTipoMovtoTransf");
    f->addRow(u"1.Tipos de Movimento para Venda"_s, dbedtTipoMovtoVenda);
    f->addRow(u"2.Tipos de Movimento para Bonificação"_s, dbedtTipoMovtoBonif);
    f->addRow(u"3.Tipos de Movimento para Devolução"_s, dbedtTipoMovtoDevol);
    f->addRow(u"4.Tipos de Movimento para Transferência"_s, dbedtTipoMovtoTransf);
    topo->addLayout(f, 1);
    auto *explica = new QLabel(
        u"Informe todos os códigos de tipo de movimento utilizados para venda, bonificação, "
        "transferência e devolução: eles distinguem as operações nos arquivos Accera, e "
        "movimentos sem um dos tipos informados não são enviados. Separe os códigos por "
        "vírgula, ex: 1,4,5,7"_s,
        tbsDetalhe);
    explica->setWordWrap(true);
    topo->addWidget(explica, 1);
    v->addLayout(topo);
    auto *escolhas = new QHBoxLayout;
    auto *esq = new QVBoxLayout;
    esq->addWidget(escolha(tbsDetalhe, u"5. Envio do tipo de exportação Clientes"_s, rbCliTodos,
                           u"Todos os Clientes"_s, rbCliPeriodo, u"Por Período"_s));
    esq->addWidget(escolha(tbsDetalhe, u"6. Envio do tipo de exportação Produtos"_s,
                           rbProdTodos, u"Ativos e Inativos"_s, rbProdAtivos, u"Ativos"_s));
    esq->addWidget(escolha(tbsDetalhe, u"7. Destaca cliente no arquivo"_s, rbDestacaSim,
                           u"Sim"_s, rbDestacaNao, u"Não"_s));
    esq->addWidget(escolha(tbsDetalhe, u"8. Usa campo \"Campo Livre\""_s, rbCampoLivreSim,
                           u"Sim"_s, rbCampoLivreNao, u"Não"_s));
    esq->addStretch();
    escolhas->addLayout(esq, 1);
    escolhas->addWidget(grupoCampoLivre(tbsDetalhe), 2);
    v->addLayout(escolhas, 1);

    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindText(dbedtTipoMovtoVenda, u"TIPO_MOVTO_VENDA"_s);
    binder_->bindText(dbedtTipoMovtoBonif, u"TIPO_MOVTO_BONIFICACAO"_s);
    binder_->bindText(dbedtTipoMovtoDevol, u"TIPO_MOVTO_DEVOLUCAO"_s);
    binder_->bindText(dbedtTipoMovtoTransf, u"TIPO_MOVTO_TRANSFERENCIA"_s);
    binder_->bindRadios({{rbCliTodos, u"0"_s}, {rbCliPeriodo, u"1"_s}}, u"PARAM_INT_CLI"_s);
    binder_->bindRadios({{rbProdTodos, u"0"_s}, {rbProdAtivos, u"1"_s}}, u"PARAM_ENV_PRODS"_s);
    binder_->bindRadios({{rbDestacaSim, u"S"_s}, {rbDestacaNao, u"N"_s}},
                        u"PARAM_DESTACA_CLI"_s);
    binder_->bindRadios({{rbCampoLivreSim, u"S"_s}, {rbCampoLivreNao, u"N"_s}},
                        u"PARAM_USA_CAMPO_LIVRE"_s);
    binder_->bindText(dbedtIdentCampoLivre, u"IDENT_CAMPO_LIVRE"_s);
    binder_->bindText(dbedtDemaisMovim, u"CAMPO_LIVRE_DEMAISMOVIM"_s);
    connect(rbCampoLivreNao, &QRadioButton::toggled, this,
            [this](bool nao) { grbCampoLivre->setEnabled(!nao); });

    rebindAction(actAlterar, &TfrmAcceraParametros::actAlterarExecute);
    rebindAction(actSalvar, &TfrmAcceraParametros::actSalvarExecute);
    rebindAction(actCancelar, &TfrmAcceraParametros::actCancelarExecute);
}

TfrmAcceraParametros::~TfrmAcceraParametros()
{
    setDataset(nullptr);
}

QString TfrmAcceraParametros::Caption()
{
    return u":: Accera - Parâmetros ::"_s;
}

QWidget *TfrmAcceraParametros::grupoCampoLivre(QWidget *pai)
{
    grbCampoLivre = new QGroupBox(u"Campo Livre"_s, pai);
    grbCampoLivre->setObjectName(u"grbCampoLivre"_s);
    auto *v = new QVBoxLayout(grbCampoLivre);
    auto *f = new QFormLayout;
    dbedtIdentCampoLivre = new QLineEdit(grbCampoLivre);
    dbedtIdentCampoLivre->setObjectName(u"dbedtIdentCampoLivre"_s);
    dbedtIdentCampoLivre->setMaxLength(30);
    f->addRow(u"Identificador do campo livre:"_s, dbedtIdentCampoLivre);
    v->addLayout(f);
    v->addWidget(new QLabel(u"Tipos de movimentos:"_s, grbCampoLivre));
    grdCamposLivres = new QTableWidget(0, 2, grbCampoLivre);
    grdCamposLivres->setObjectName(u"grdCamposLivres"_s);
    grdCamposLivres->setHorizontalHeaderLabels({u"Tipo Movimento"_s, u"Campo Livre"_s});
    grdCamposLivres->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdCamposLivres->setMinimumHeight(120);
    v->addWidget(grdCamposLivres, 1);
    auto *botoes = new QHBoxLayout;
    btnAdiciona = new QPushButton(u"Adiciona parâmetro"_s, grbCampoLivre);
    btnAdiciona->setObjectName(u"btnAdiciona"_s);
    btnExclui = new QPushButton(u"Exclui lançamento parâmetro"_s, grbCampoLivre);
    btnExclui->setObjectName(u"btnExclui"_s);
    connect(btnAdiciona, &QPushButton::clicked, this, [this] { btnAdicionaClick(); });
    connect(btnExclui, &QPushButton::clicked, this, [this] { btnExcluiClick(); });
    botoes->addWidget(btnAdiciona);
    botoes->addWidget(btnExclui);
    botoes->addStretch();
    v->addLayout(botoes);
    auto *fd = new QFormLayout;
    dbedtDemaisMovim = new QLineEdit(grbCampoLivre);
    dbedtDemaisMovim->setObjectName(u"dbedtDemaisMovim"_s);
    dbedtDemaisMovim->setMaxLength(30);
    fd->addRow(u"Idenficação dos demais tipos de movimento:"_s, dbedtDemaisMovim);
    v->addLayout(fd);
    return grbCampoLivre;
}

void TfrmAcceraParametros::acrescentaLinha(const CampoLivreAccera &campo)
{
    const int linha = grdCamposLivres->rowCount();
    grdCamposLivres->insertRow(linha);
    auto *tipo = new QComboBox(grdCamposLivres);
    tipo->addItem(QString(), QVariant());
    for (const auto &[codigo, descricao] : tiposVenda_)
        tipo->addItem(u"%1 - %2"_s.arg(codigo).arg(descricao), codigo);
    if (campo.tipo) {
        const int i = tipo->findData(*campo.tipo);
        if (i >= 0)
            tipo->setCurrentIndex(i);
        else // a type no longer in the lookup stays as stored
            tipo->setCurrentIndex((tipo->addItem(QString::number(*campo.tipo), *campo.tipo),
                                   tipo->count() - 1));
    }
    grdCamposLivres->setCellWidget(linha, 0, tipo);
    grdCamposLivres->setItem(linha, 1, new QTableWidgetItem(campo.campoLivre));
}

void TfrmAcceraParametros::carregaCamposLivres()
{
    grdCamposLivres->setRowCount(0);
    for (const CampoLivreAccera &c : LeCamposLivresAccera(db::TRyApplicationContext::ADOConnection(), db::currentCompany()))
        acrescentaLinha(c);
}

QList<CampoLivreAccera> TfrmAcceraParametros::camposLivres() const
{
    QList<CampoLivreAccera> r;
    for (int i = 0; i < grdCamposLivres->rowCount(); ++i) {
        CampoLivreAccera c;
        if (auto *tipo = qobject_cast<QComboBox *>(grdCamposLivres->cellWidget(i, 0));
            tipo && !tipo->currentData().isNull())
            c.tipo = tipo->currentData().toInt();
        if (const QTableWidgetItem *texto = grdCamposLivres->item(i, 1))
            c.campoLivre = texto->text();
        r.append(c);
    }
    return r;
}

void TfrmAcceraParametros::ajustaEdicaoCampos()
{
    grdCamposLivres->setEditTriggers(editandoCampos_ ? QAbstractItemView::AllEditTriggers
                                                     : QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < grdCamposLivres->rowCount(); ++i)
        if (QWidget *tipo = grdCamposLivres->cellWidget(i, 0))
            tipo->setEnabled(editandoCampos_);
}

bool TfrmAcceraParametros::emEdicao() const
{
    return dados_.Active() && dados_.State() != db::DatasetState::Browse;
}

QString TfrmAcceraParametros::usaCampoLivre() const
{
    return rbCampoLivreSim->isChecked() ? u"S"_s : rbCampoLivreNao->isChecked() ? u"N"_s : QString();
}

void TfrmAcceraParametros::FormShow()
{
    if (!dados_.Active())
        dados_.Open();
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"TIPO_MOVTO_VENDA", u"Tipo Movto Venda"},
                   {u"TIPO_MOVTO_BONIFICACAO", u"Tipo Movto Bonificação"},
                   {u"TIPO_MOVTO_DEVOLUCAO", u"Tipo Movto Devolução"},
                   {u"TIPO_MOVTO_TRANSFERENCIA", u"Tipo Movto Transferência"}};
    for (const QString &nome : dados_.fieldNames())
        dados_.FieldByName(nome).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &campo = dados_.FieldByName(QString::fromUtf16(t.campo));
        campo.SetDisplayLabel(QString::fromUtf16(t.titulo));
        campo.SetVisible(true);
    }
    ui::TfrmTempManut::FormShow();
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
    binder_->load();
    carregaCamposLivres();
    editandoCampos_ = false;
    ajustaEdicaoCampos();
    grbCampoLivre->setEnabled(!rbCampoLivreNao->isChecked());
}

void TfrmAcceraParametros::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (!emEdicao())
        return;
    editandoCampos_ = true;
    if (grdCamposLivres->rowCount() == 0)
        acrescentaLinha({});
    ajustaEdicaoCampos();
}

void TfrmAcceraParametros::btnAdicionaClick()
{
    if (!editandoCampos_)
        return;
    acrescentaLinha({});
    ajustaEdicaoCampos();
    grdCamposLivres->setCurrentCell(grdCamposLivres->rowCount() - 1, 1);
}

void TfrmAcceraParametros::btnExcluiClick()
{
    if (!emEdicao() || grdCamposLivres->currentRow() < 0)
        return;
    grdCamposLivres->removeRow(grdCamposLivres->currentRow());
}

void TfrmAcceraParametros::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    editandoCampos_ = false;
    carregaCamposLivres();
    ajustaEdicaoCampos();
    binder_->load();
}

void TfrmAcceraParametros::GravaJuntoComRegistro()
{
    // Rows without a type and text are the empty row "Alterar" started: nothing to keep.
    QList<CampoLivreAccera> campos;
    for (const CampoLivreAccera &c : camposLivres())
        if (c.tipo || !c.campoLivre.trimmed().isEmpty())
            campos.append(c);
    RegravaCamposLivresAccera(db::TRyApplicationContext::ADOConnection(), db::currentCompany(), campos);
}

void TfrmAcceraParametros::actSalvarExecute()
{
    if (!emEdicao())
        return;
    const QString problemas =
        ConfereCampoLivreAccera(usaCampoLivre(), dbedtIdentCampoLivre->text(),
                                dbedtDemaisMovim->text(), camposLivres());
    if (!problemas.isEmpty()) {
        MensagemSistema(problemas, u"I"_s);
        return;
    }
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        // Shown after the save's transaction has rolled back: the row stays in edit.
        MensagemSistema(u"ERRO ao salvar as informações!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    editandoCampos_ = false;
    carregaCamposLivres();
    ajustaEdicaoCampos();
    binder_->load();
}

} // namespace tarvo::integrations
