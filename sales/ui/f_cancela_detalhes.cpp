// The order consultation window's header details and the pages that depend on the order entry
// variant: boxes or pallets, the related document, the delivery address among the customer's,
// the stock branch of the current item, the item observation, the digitation batch and the
// medicine lots.

#include "sales/ui/f_cancela.h"
#include "sales/ui/f_cancela_campos.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "sales/parametros_venda.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// The titles set the number of columns, and the grid starts without rows. Cells can't be edited
// and a click selects one whole row, so the current row always stands for a single record. The
// parent owns the grid.
QTableWidget *gradeSimples(const QString &name, const QStringList &titulos, QWidget *parent)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::applyGridDefaults(g);
    g->verticalHeader()->hide();
    return g;
}

// The row must already exist, so callers insert it first. The grid takes ownership of the item and
// deletes the one it replaces.
void celula(QTableWidget *g, int r, int c, const QString &texto, bool numero)
{
    auto *item = new QTableWidgetItem(texto);
    if (numero)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, item);
}

} // namespace

// Creates the detail widgets and returns only the digitation box, which the constructor places in
// its layout. The other header fields go into the constructor's grid, and tbsLoteMed becomes a tab
// there. Eped must exist already, as the validator and event filter are attached to it at the end.
QWidget *TF_cancela::montaDetalhes()
{
    edtCxaPal = campoConsulta(u"edtCxaPal"_s, this);
    lblDocRel = new QLabel(u"Doc Rel"_s, this);
    edtDocRel = campoConsulta(u"edtDocRel"_s, this);
    edtDocRel->setToolTip(u"Documento relacionado (será enviado na NFe)"_s);
    // The buddy is more than a keyboard aid here: the constructor uses it to find the label that
    // belongs to a field.
    lblDocRel->setBuddy(edtDocRel);
    lblEndereco = new QLabel(u"Endereço"_s, this);
    wwdblckEndereco = new QComboBox(this);
    wwdblckEndereco->setObjectName(u"wwdblckEndereco"_s);
    // Only shows the order's address; the user cannot pick another one.
    wwdblckEndereco->setEnabled(false);
    lblEndereco->setBuddy(wwdblckEndereco);
    lblFilEstq = new QLabel(u"Fil.Estq."_s, this);
    edtFilEstq = campoConsulta(u"edtFilEstq"_s, this);
    lblFilEstq->setBuddy(edtFilEstq);

    grbLotDig = new QGroupBox(u"Lote Digitação"_s, this);
    grbLotDig->setObjectName(u"grbLotDig"_s);
    auto *lote = new QHBoxLayout(grbLotDig);
    edtItinerario = campoConsulta(u"edtItinerario"_s, grbLotDig);
    edtVeiculo = campoConsulta(u"edtVeiculo"_s, grbLotDig);
    edtSeqEntrega = campoConsulta(u"edtSeqEntrega"_s, grbLotDig);
    edtSeqEntrega->setMaximumWidth(70);
    edtMotoristaLote = campoConsulta(u"edtMotoristaLote"_s, grbLotDig);
    for (const auto &[titulo, caixa] : {std::pair{u"Itin."_s, edtItinerario},
                                        std::pair{u"Veic."_s, edtVeiculo},
                                        std::pair{u"Seq."_s, edtSeqEntrega},
                                        std::pair{u"Motorista"_s, edtMotoristaLote}}) {
        auto *rotulo = new QLabel(titulo, grbLotDig);
        rotulo->setBuddy(caixa);
        lote->addWidget(rotulo);
        // The sequence box keeps its small width, and the other three share the remaining space.
        lote->addWidget(caixa, caixa == edtSeqEntrega ? 0 : 1);
    }
    grbLotDig->hide();

    tbsLoteMed = new QWidget(this);
    tbsLoteMed->setObjectName(u"tbsLoteMed"_s);
    auto *med = new QVBoxLayout(tbsLoteMed);
    grdItensLoteMed =
        gradeSimples(u"grdItensLoteMed"_s, {u"Ítem"_s, u"Cód. Produto"_s, u"Descrição"_s},
                     tbsLoteMed);
    grdItensLoteMed->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdLotesMed = gradeSimples(u"grdLotesMed"_s,
                               {u"Lote"_s, u"Qtd."_s, u"Dt. Fabric."_s, u"Dt. Validade"_s,
                                u"Vlr. PMC"_s},
                               tbsLoteMed);
    med->addWidget(grdItensLoteMed, 1);
    med->addWidget(grdLotesMed, 1);
    // Moving to another item refills the lots grid. Emptying the items grid can fire this too,
    // with no current row, which mostraLotesItem has to cope with.
    connect(grdItensLoteMed, &QTableWidget::currentCellChanged, this,
            [this] { ui::guarded([this] { mostraLotesItem(); }); });

    // The pattern has to accept an empty text: QLineEdit emits editingFinished only for acceptable
    // input, so with "+" in place of "*" an empty field would never open the order search.
    Eped->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), Eped));
    Eped->installEventFilter(this);
    return grbLotDig;
}

// Called once, from the constructor. A second call would connect grdItens again and run
// mostraItemAtual twice for each move.
void TF_cancela::configuraVariante()
{
    const ParametrosVenda pv = ParametrosVenda::le(db_);
    // Kept for carregaDetalhes, which tests it to decide whether to load the medicine lots.
    tipoFormPed_ = pv.TIPOFORMPED.trimmed();
    // Each optional field needs both its variant and its parameter: "7" with "N" shows the item
    // observation, "2" with "S" the stock branch. With variant "2" and any other parameter value,
    // neither appears.
    const bool obsItem = tipoFormPed_ == u"7"_s && pv.DESC_LIVRE_PROD_PEDVENDA == u"N"_s;
    lblObsItem->setVisible(obsItem);
    dbeObsItem->setVisible(obsItem);
    const bool filial = tipoFormPed_ == u"2"_s && pv.HAB_BXEST_FIL_POR_VDA == u"S"_s;
    lblFilEstq->setVisible(filial);
    edtFilEstq->setVisible(filial);
    // The page is hidden, not removed, so the indexes of the other pages stay the same for every
    // variant.
    const int pagina = pgcManu_Orca->indexOf(tbsLoteMed);
    if (pagina >= 0)
        pgcManu_Orca->setTabVisible(pagina, tipoFormPed_ == u"8"_s);
    pgcManu_Orca->setCurrentIndex(0);
    connect(grdItens, &QTableWidget::currentCellChanged, this,
            [this] { ui::guarded([this] { mostraItemAtual(); }); });
}

// Has to run before each load, because carregaDetalhes adds addresses and rows to what is already
// there; without it, the previous order's would remain. The item observation and stock branch are
// emptied but keep the visibility given by configuraVariante.
void TF_cancela::limpaDetalhes()
{
    for (QLineEdit *e : {edtCxaPal, edtDocRel, edtFilEstq, dbeObsItem, edtItinerario, edtVeiculo,
                         edtSeqEntrega, edtMotoristaLote})
        e->clear();
    // The empty list also counts in btnDetalhesEnderecoClick, which opens nothing for an ordinary
    // order while the list has no address.
    wwdblckEndereco->clear();
    lblEndereco->hide();
    wwdblckEndereco->hide();
    lblDocRel->hide();
    edtDocRel->hide();
    grbLotDig->hide();
    grdItensLoteMed->setRowCount(0);
    grdLotesMed->setRowCount(0);
}

// Expects an emptied screen, pedido_ and cliente_ set and the pages filled, which is how EpedExit
// calls it. If the order is not found, the details stay empty.
void TF_cancela::carregaDetalhes(int company, int order)
{
    QSqlQuery q = db_.exec(u"SELECT P.CXAPAL, P.DOC_RELACIONADO, C.INF_DOC_RELACIONAL,"
                           " P.COD_ENDERECO, P.COD_LOTE, P.SEQ_ENTREGA FROM PV_PEDIDO P"
                           " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND"
                           " C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
                           {company, order});
    if (!q.next())
        return;
    edtCxaPal->setText(q.value(0).toString().trimmed());
    const QString docRel = q.value(1).toString().trimmed();
    edtDocRel->setText(docRel);
    // The field also appears empty when the customer's flag is "S", so the user can see that the
    // document is absent.
    const bool docVisivel =
        !docRel.isEmpty() || q.value(2).toString().trimmed() == u"S"_s;
    lblDocRel->setVisible(docVisivel);
    edtDocRel->setVisible(docVisivel);
    const int endereco = q.value(3).toInt();
    const QVariant lote = q.value(4);
    const QVariant seq = q.value(5);
    q.finish();

    // The delivery address among the customer's active ones, the default first.
    if (cliente_ != 0 && endereco > 0) {
        lblEndereco->show();
        wwdblckEndereco->show();
        // A failure here costs only the address list: the message is shown, and the batch, lots
        // and item details still load.
        try {
            QSqlQuery e = db_.exec(u"SELECT COD_ENDERECO, APELIDO FROM TCLIENTES_ENDERECOS"
                                   " WHERE COD_EMP = ? AND COD_CLI = ? AND TIPO = 'E' AND"
                                   " ATIVO = 'S' ORDER BY PADRAO DESC, COD_ENDERECO"_s,
                                   {company, cliente_});
            while (e.next())
                wwdblckEndereco->addItem(e.value(1).toString().trimmed(), e.value(0));
            // Adding the first entry to an empty list makes it current, so the order's own address
            // must be selected explicitly. If it is not among the active ones, findData gives -1
            // and the box shows blank instead of someone else's choice.
            wwdblckEndereco->setCurrentIndex(wwdblckEndereco->findData(endereco));
        } catch (const std::exception &ex) {
            MensagemSistema(u"ERRO ao carregar endereços do cliente!\rMsg.Original: "_s +
                                errorMessage(ex),
                            u"E"_s);
        }
    }

    // An order without a digitation batch leaves the whole box hidden. If the batch number has no
    // record, the box still appears, with only sequence and driver filled.
    if (!lote.isNull()) {
        grbLotDig->setTitle(u"Lote Digitação - "_s + lote.toString());
        QSqlQuery l = db_.exec(u"SELECT I.ITNDES, V.MODELO FROM VD_LOTE_CADPED L"
                               " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND"
                               " I.ITNCOD = L.ITN_COD LEFT JOIN LG_VEICULO V ON"
                               " V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                               " WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s,
                               {company, lote});
        if (l.next()) {
            edtItinerario->setText(l.value(0).toString().trimmed());
            edtVeiculo->setText(l.value(1).toString().trimmed());
        }
        // A null numeric QVariant can turn into "0", so NULL is tested first to keep a missing
        // sequence blank.
        edtSeqEntrega->setText(seq.isNull() ? QString() : seq.toString());
        edtMotoristaLote->setText(edtMotorista->text());
        grbLotDig->show();
    }

    if (tipoFormPed_ == u"8"_s) {
        // The table has a row for each lot. An item split into three lots would be listed three
        // times without DISTINCT; the lots themselves are read by mostraLotesItem.
        QSqlQuery m = db_.exec(u"SELECT DISTINCT L.ITEM, I.COD_PROD, P.DESCRICAO FROM"
                               " PV_PED_ITEM_LOTE_MED L JOIN PV_PED_ITEM I ON"
                               " I.COD_EMP = L.COD_EMP AND I.COD_PED = L.COD_PED AND"
                               " I.ITEM = L.ITEM LEFT JOIN CE_PRODUTOS P ON"
                               " P.COD_EMP = L.COD_EMP AND P.COD_PROD = L.COD_PROD"
                               " WHERE L.COD_EMP = ? AND L.COD_PED = ? ORDER BY L.ITEM"_s,
                               {company, order});
        while (m.next()) {
            const int r = grdItensLoteMed->rowCount();
            grdItensLoteMed->insertRow(r);
            celula(grdItensLoteMed, r, 0, m.value(0).toString(), true);
            celula(grdItensLoteMed, r, 1, m.value(1).toString().trimmed(), false);
            celula(grdItensLoteMed, r, 2, m.value(2).toString().trimmed(), false);
        }
        // Selecting the first row fires currentCellChanged, which loads that item's lots.
        if (grdItensLoteMed->rowCount() > 0)
            grdItensLoteMed->setCurrentCell(0, 0);
    }
    if (grdItens->rowCount() > 0)
        grdItens->setCurrentCell(0, 0);
    // Called directly as well, since setCurrentCell emits nothing when that cell is already
    // current, and an order without items still needs its two item fields emptied.
    mostraItemAtual();
}

// Finds the item by the number shown in column 0, so that column must go on holding the plain item
// number.
void TF_cancela::mostraLotesItem()
{
    // Emptied before the tests, so that losing the selection also removes the lots of the former
    // item.
    grdLotesMed->setRowCount(0);
    const int linha = grdItensLoteMed->currentRow();
    if (pedido_ <= 0 || linha < 0 || !grdItensLoteMed->item(linha, 0))
        return;
    QSqlQuery q = db_.exec(u"SELECT LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC FROM"
                           " PV_PED_ITEM_LOTE_MED WHERE COD_EMP = ? AND COD_PED = ? AND"
                           " ITEM = ? ORDER BY SEQ"_s,
                           {db::currentCompany(), pedido_,
                            grdItensLoteMed->item(linha, 0)->text().toInt()});
    while (q.next()) {
        const int r = grdLotesMed->rowCount();
        grdLotesMed->insertRow(r);
        celula(grdLotesMed, r, 0, q.value(0).toString().trimmed(), false);
        celula(grdLotesMed, r, 1, formatFloat(u"0.000"_s, q.value(1).toDouble()), true);
        celula(grdLotesMed, r, 2, db::toDate(q.value(2)).toString(u"dd/MM/yyyy"_s), false);
        celula(grdLotesMed, r, 3, db::toDate(q.value(3)).toString(u"dd/MM/yyyy"_s), false);
        celula(grdLotesMed, r, 4, formatFloat(u"#,##0.00"_s, q.value(4).toDouble()), true);
    }
    grdLotesMed->resizeColumnsToContents();
}

// Depends on the column positions of grdItens: the item number in 0 and its observation in 16.
// Moving either column means changing this method as well.
void TF_cancela::mostraItemAtual()
{
    const int linha = grdItens->currentRow();
    dbeObsItem->clear();
    edtFilEstq->clear();
    if (pedido_ <= 0 || linha < 0 || !grdItens->item(linha, 0))
        return;
    if (QTableWidgetItem *obs = grdItens->item(linha, 16))
        dbeObsItem->setText(obs->text());
    // The stock branch is not taken from the grid but read for each item selected. NULL leaves the
    // field blank.
    const QVariant filial = db_.scalar(u"SELECT COD_FIL_EST_FISICO FROM PV_PED_ITEM WHERE"
                                       " COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
                                       {db::currentCompany(), pedido_,
                                        grdItens->item(linha, 0)->text().toInt()});
    if (!filial.isNull())
        edtFilEstq->setText(CompletaZeros(filial, 3, 0));
}

bool TF_cancela::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Eped && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Returning true keeps the key from reaching Eped. Deletion on close is deferred by Qt to
        // the event loop, so the object still exists when this method returns.
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::sales
