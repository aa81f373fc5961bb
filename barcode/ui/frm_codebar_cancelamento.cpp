/*
 * Shows a lot's items and the labels of the current item, and cancels a label, an item or the
 * whole lot on confirmation. lote_ and filial_ say what is loaded; carrega reads the items from
 * them and itemMudou the labels of the current item. The lot comes either from the lot search or
 * from a typed label code. etiquetaAchada_ tells the two apart: while it is filled, the items are
 * limited to that label's product and the label is kept selected. After an attempt to cancel, both
 * lists are read again.
 */
#include "barcode/ui/frm_codebar_cancelamento.h"

#include "barcode/recebimento/cancelamento_etiquetas.h"
#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// Entries without a type use the default of ColunaGrade. CANCELADO is read from the rows for
// colouring but has no column of its own.
QList<ColunaGrade> colunasItens()
{
    return {{u"ITEM"_s, u"Item"_s, ColunaGrade::Tipo::Inteiro},
            {u"COD_PROD"_s, u"Cód.Prod."_s, ColunaGrade::Tipo::Inteiro},
            {u"DESCRICAO"_s, u"Produto"_s},
            {u"UNID"_s, u"Unid."_s},
            {u"QTD_ACUM"_s, u"Quantidade"_s, ColunaGrade::Tipo::Quantidade},
            {u"PESO_ACUM"_s, u"Peso Bruto"_s, ColunaGrade::Tipo::Quantidade},
            {u"ETIQ_IMP"_s, u"Etiquetas Impressas"_s}};
}

// SITUACAO, which decides the red rows, is not listed here; it only has to be present in the
// result set.
QList<ColunaGrade> colunasEtiquetas()
{
    return {{u"QTD"_s, u"Quantidade"_s, ColunaGrade::Tipo::Quantidade},
            {u"PESO"_s, u"Peso Bruto"_s, ColunaGrade::Tipo::Quantidade},
            {u"DT_FABRIC"_s, u"Fabricação"_s, ColunaGrade::Tipo::Data},
            {u"DT_VALIDADE"_s, u"Validade"_s, ColunaGrade::Tipo::Data},
            {u"COD_ETIQUETA"_s, u"Código Etiqueta"_s},
            {u"IMPRESSA"_s, u"Impressa"_s},
            {u"USUARIO_CANC"_s, u"Usuário Canc."_s},
            {u"DT_HR_CANC"_s, u"Data/Hora Canc."_s, ColunaGrade::Tipo::DataHora},
            {u"CONSIDERA_EST"_s, u"Considera Estoque"_s},
            {u"MOV_EST_FISCFISIC"_s, u"Mov.Estoque Físico/Fiscal"_s, ColunaGrade::Tipo::Inteiro}};
}

// Cancelled rows in red.
void pintaCanceladas(QTableWidget *g, const db::RowSet &rows, const QString &coluna, const QString &valor)
{
    // Works by row number, so the grid must have just been filled from the same rows. The value is
    // trimmed before comparing, so "S " counts as "S". Cells without an item are passed over.
    for (int r = 0; r < rows.size(); ++r)
        if (rows.value(r, coluna).toString().trimmed() == valor)
            for (int c = 0; c < g->columnCount(); ++c)
                if (QTableWidgetItem *it = g->item(r, c))
                    it->setForeground(Qt::red);
}

} // namespace

QString TfrmCodeBarCancelamento::Caption()
{
    return u":: ZodeZev - Cancelamento ::"_s;
}

// Uses the application's own connection; the other constructor takes the database from its caller,
// which must keep it alive as long as the window.
TfrmCodeBarCancelamento::TfrmCodeBarCancelamento(QWidget *parent)
    : TfrmCodeBarCancelamento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCodeBarCancelamento::TfrmCodeBarCancelamento(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmCodeBarCancelamento"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it has to be created with new, and a pointer to it
    // is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    edtLote = new QLineEdit(this);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setReadOnly(true);
    btnPesqLote = new QPushButton(u"..."_s, this);
    btnPesqLote->setToolTip(u"Pesquisar lote"_s);
    edtFilial = new QLineEdit(this);
    edtFilial->setObjectName(u"edtFilial"_s);
    edtFilial->setReadOnly(true);
    topo->addWidget(new QLabel(u"Lote"_s, this));
    topo->addWidget(edtLote);
    topo->addWidget(btnPesqLote);
    topo->addWidget(new QLabel(u"Filial"_s, this));
    topo->addWidget(edtFilial);
    auto *cancelar = new QGroupBox(u"Cancelar"_s, this);
    auto *ch = new QHBoxLayout(cancelar);
    rbEtiqueta = new QRadioButton(u"Etiqueta"_s, cancelar);
    rbItem = new QRadioButton(u"Item"_s, cancelar);
    rbLote = new QRadioButton(u"Lote"_s, cancelar);
    rbEtiqueta->setChecked(true);
    for (QRadioButton *r : {rbEtiqueta, rbItem, rbLote})
        ch->addWidget(r);
    topo->addWidget(cancelar);
    topo->addWidget(new QLabel(u"Código Etiqueta"_s, this));
    edtEtiqueta = new QLineEdit(this);
    edtEtiqueta->setObjectName(u"edtEtiqueta"_s);
    edtEtiqueta->setMinimumWidth(260);
    topo->addWidget(edtEtiqueta);
    btnPesqEtiqueta = new QPushButton(u"Pesquisar"_s, this);
    topo->addWidget(btnPesqEtiqueta);
    topo->addStretch();
    v->addLayout(topo);
    auto *gi = new QGroupBox(u"Itens"_s, this);
    (new QVBoxLayout(gi))->addWidget(grdItens = NovaGradeCodeBar(gi, u"grdItens"_s, colunasItens()));
    v->addWidget(gi, 1);
    auto *ge = new QGroupBox(u"Etiquetas"_s, this);
    (new QVBoxLayout(ge))->addWidget(grdEtiquetas = NovaGradeCodeBar(ge, u"grdEtiquetas"_s, colunasEtiquetas()));
    v->addWidget(ge, 1);
    btnCancelar = new QPushButton(u"Cancelar Etiqueta"_s, this);
    v->addWidget(btnCancelar, 0, Qt::AlignRight);

    connect(btnPesqLote, &QPushButton::clicked, this, &TfrmCodeBarCancelamento::PesquisaLote);
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, &TfrmCodeBarCancelamento::ProcuraEtiqueta);
    connect(btnPesqEtiqueta, &QPushButton::clicked, this, &TfrmCodeBarCancelamento::ProcuraEtiqueta);
    // The signal also fires when just the column changes. Comparing rows avoids reading the same
    // item's labels again.
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        if (atual != anterior)
            itemMudou();
    });
    // One choice toggles two buttons, the one released and the one picked, so the slot runs more
    // than once. It works the caption out from the buttons' state and needs nothing from the
    // signal.
    for (QRadioButton *r : {rbEtiqueta, rbItem, rbLote})
        connect(r, &QRadioButton::toggled, this, &TfrmCodeBarCancelamento::escolhaMudou);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmCodeBarCancelamento::Executa);
}

void TfrmCodeBarCancelamento::escolhaMudou()
{
    btnCancelar->setText(rbEtiqueta->isChecked() ? u"Cancelar Etiqueta"_s
                         : rbItem->isChecked()   ? u"Cancelar Item"_s
                                                 : u"Cancelar Lote"_s);
}

// Leaving the search without a choice empties the window instead of keeping the previous lot.
void TfrmCodeBarCancelamento::PesquisaLote()
{
    TfrmCodeBarPesqLote pesquisa(db_, false, this);
    pesquisa.exec();
    if (const auto escolha = pesquisa.LoteSelecionado())
        CarregaLote(escolha->codLote, escolha->filial);
    else
        CarregaLote({}, 0);
}

// Forgets any label found earlier before loading; otherwise the reload after a cancellation would
// still narrow the items to one product. Branch 0 stands for none and is shown as blank.
void TfrmCodeBarCancelamento::CarregaLote(const QString &lote, int filial)
{
    etiquetaAchada_.clear();
    edtEtiqueta->clear();
    lote_ = lote;
    filial_ = filial;
    edtLote->setText(lote);
    edtFilial->setText(filial ? QString::number(filial) : QString());
    carrega(0);
}

// Reloads the items of lote_ and filial_, limited to produto in label mode and called with 0 in
// lot mode. Without a lot no query is made and both grids end up empty.
void TfrmCodeBarCancelamento::carrega(int produto)
{
    // The row is remembered before the refill so the operator stays near the same place. If row 4
    // was current and three items come back, min(4, 2) selects row 2.
    const int antes = std::max(0, grdItens->currentRow());
    itens_ = lote_.isEmpty() ? db::RowSet{} : ItensCancelamento(db_, db::currentCompany(), filial_, lote_, produto);
    PreencheGradeCodeBar(grdItens, colunasItens(), itens_);
    pintaCanceladas(grdItens, itens_, u"CANCELADO"_s, u"S"_s);
    if (!itens_.isEmpty())
        grdItens->setCurrentCell(std::min(antes, int(itens_.size()) - 1), 0);
    // Called directly because selecting a row gives no signal when its number is unchanged, while
    // the item behind it may be another. It also empties the labels when there are no items.
    itemMudou();
}

// Reads the labels of the current item. The row is checked against itens_ because a signal can
// arrive while the grid is being refilled and still has a different number of rows. No row, or
// item number 0, gives an empty list.
void TfrmCodeBarCancelamento::itemMudou()
{
    const int r = grdItens->currentRow();
    const int item = r >= 0 && r < itens_.size() ? itens_.value(r, u"ITEM"_s).toInt() : 0;
    etiquetas_ = item ? EtiquetasCancelamento(db_, db::currentCompany(), filial_, lote_, item) : db::RowSet{};
    PreencheGradeCodeBar(grdEtiquetas, colunasEtiquetas(), etiquetas_);
    pintaCanceladas(grdEtiquetas, etiquetas_, u"SITUACAO"_s, u"C"_s);
    // In label mode the label found stays current.
    for (int i = 0; i < etiquetas_.size(); ++i)
        if (etiquetas_.value(i, u"COD_ETIQUETA"_s).toString() == etiquetaAchada_)
            grdEtiquetas->setCurrentCell(i, 0);
}

// Finds a label by its code within the current company and opens its lot. A blank code is ignored,
// and an unknown one leaves the loaded lot and its lists untouched.
void TfrmCodeBarCancelamento::ProcuraEtiqueta()
{
    const QString codigo = edtEtiqueta->text().trimmed();
    if (codigo.isEmpty())
        return;
    QSqlQuery q = db_.exec(u"SELECT COD_LOTE, COD_DIV, COD_PROD FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                           " AND COD_ETIQUETA = ?"_s,
                           {db::currentCompany(), codigo});
    if (!q.next())
        return MensagemSistema(u"Etiqueta não encontrada."_s, u"I"_s);
    // These fields must be set before carrega, since the reload reads the lot and branch from them
    // and itemMudou looks for the label code to select it.
    etiquetaAchada_ = codigo;
    lote_ = q.value(0).toString();
    filial_ = q.value(1).toInt();
    edtLote->setText(lote_);
    edtFilial->setText(QString::number(filial_));
    carrega(q.value(2).toInt());
}

// Cancels what the radio buttons say. A current item row is needed in all three cases, even for
// the whole lot, so an empty window does nothing.
void TfrmCodeBarCancelamento::Executa()
{
    const int ri = grdItens->currentRow();
    if (ri < 0 || ri >= itens_.size())
        return;
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const CancelamentoCodeBar quem{db::currentCompany(), u.userCode, u.nickname};
    ResultadoCancelamento r;
    QString feito;
    if (rbEtiqueta->isChecked()) {
        // The row is tested before the question, so nothing is asked when no label is selected.
        const int re = grdEtiquetas->currentRow();
        if (re < 0 || re >= etiquetas_.size() ||
            !ConfirmacaoSistema(u"Deseja realmente cancelar etiqueta indicada ?"_s, u"N"_s))
            return;
        r = CancelaEtiqueta(db_, quem, etiquetas_.value(re, u"COD_ETIQUETA"_s).toString());
        feito = u"Finalizado cancelamento da etiqueta indicada!"_s;
    } else if (rbItem->isChecked()) {
        if (!ConfirmacaoSistema(u"Deseja realmente cancelar item ? Todas etiquetas vinculadas também serão"
                                " canceladas."_s,
                                u"N"_s))
            return;
        r = CancelaItem(db_, quem, filial_, lote_, itens_.value(ri, u"ITEM"_s).toInt());
        feito = u"Finalizado cancelamento do item indicado!"_s;
    } else {
        if (!ConfirmacaoSistema(u"Deseja realmente cancelar lote ? Todos itens e etiquetas relacionadas ao lote"
                                " também serão cancelados."_s,
                                u"N"_s))
            return;
        r = CancelaLote(db_, quem, filial_, lote_);
        feito = u"Finalizado cancelamento do lote indicado!"_s;
    }
    // The result has three outcomes: a refusal is shown to the operator, a failure goes to the log
    // with the lot and user, and when both texts are empty the cancellation succeeded.
    if (!r.recusa.isEmpty()) {
        MensagemSistema(r.recusa, u"I"_s);
    } else if (!r.falha.isEmpty()) {
        try {
            app::GravaLogCodeBar(r.falha, lote_, u.name);
        } catch (const std::exception &e) {
            // Reached when writing the log fails too; both messages are then shown so the original
            // failure is not lost.
            MensagemSistema(r.falha + u"\n"_s + errorMessage(e), u"E"_s);
        }
    } else {
        MensagemSistema(feito, u"I"_s);
    }
    // The product is read before carrega replaces itens_, while ri still points at the row acted
    // on. In lot mode 0 brings the lot's list back. The reload also follows a refusal or failure.
    const int produto = etiquetaAchada_.isEmpty() ? 0 : itens_.value(ri, u"COD_PROD"_s).toInt();
    carrega(produto);
}

} // namespace tarvo::barcode
