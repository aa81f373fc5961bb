/*
 * Lets the user edit the batches of one received item in a grid whose row number is the batch's
 * position in lotes_. Data goes in a circle: a cell edit reaches celulaEditada, which writes it
 * into the batch, has CompletaValidade work on it, and calls mostra to redraw the whole grid from
 * lotes_. The cells are thus only a view, and mostrando_ keeps the redraw from being taken for an
 * edit. The window is left through fecha, once PodeFechar agrees.
 */
#include "receipt/ui/frm_lote_validade.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/ui/child_signals.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receipt {

namespace {

// An invalid date becomes empty text: 5 March 2024 gives "05/03/2024", QDate() gives "". The
// delegate and celulaEditada parse this same format, so the three must change together.
QString dataTexto(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The date columns are edited in a date picker; the cell keeps the date as "dd/MM/yyyy" text.
class DataDelegate : public QStyledItemDelegate {
public:
    DataDelegate(const QDate &hoje, QObject *parent) : QStyledItemDelegate(parent), hoje_(hoje) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *e = new QDateEdit(parent);
        e->setObjectName(QStringLiteral("edtDataLote"));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QDate d = QDate::fromString(index.data().toString(), QStringLiteral("dd/MM/yyyy"));
        // A blank cell opens on hoje_, and the editor has no blank state, so confirming it
        // untouched stores that date.
        static_cast<QDateEdit *>(editor)->setDate(d.isValid() ? d : hoje_);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // Setting the text makes the table emit cellChanged, which is how the picked date gets to
        // celulaEditada.
        model->setData(index, dataTexto(static_cast<QDateEdit *>(editor)->date()));
    }

private:
    // A reference to the dialog's public `hoje`, so a date set there after construction is also
    // the one the picker starts from.
    const QDate &hoje_;
};

} // namespace

TfrmLoteValidade::TfrmLoteValidade(NFeEntrada &recebimento, int indiceItem, QWidget *parent)
    : QDialog(parent), lotes_(recebimento, indiceItem)
{
    setObjectName(QStringLiteral("TfrmLoteValidade"));
    setWindowTitle(QStringLiteral("Lote Validade"));
    // Goes with the empty reject(): a close box would be a button that does nothing.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Controle de Validade"), this));
    dbgridValidade = new QTableWidget(0, 5, this);
    dbgridValidade->setObjectName(QStringLiteral("dbgridValidade"));
    dbgridValidade->setHorizontalHeaderLabels({QStringLiteral("Sld.Inicial"),
                                               QStringLiteral("Saídas"),
                                               QStringLiteral("Dt.Fabric."),
                                               QStringLiteral("Dt.Validade"),
                                               QStringLiteral("Lote no Fornecedor")});
    dbgridValidade->horizontalHeader()->setStretchLastSection(true);
    // Owned by the grid through its parent; setItemDelegateForColumn takes no ownership. Columns 2
    // and 3 are the two dates.
    auto *datas = new DataDelegate(hoje, dbgridValidade);
    dbgridValidade->setItemDelegateForColumn(2, datas);
    dbgridValidade->setItemDelegateForColumn(3, datas);
    raiz->addWidget(dbgridValidade);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnRemover = new QPushButton(QStringLiteral("Remover"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnAdicionar, btnRemover, btnFechar})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    resize(640, 360);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] {
        lotes_.Adiciona();
        mostra();
        dbgridValidade->setFocus();
    });
    connect(btnRemover, &QPushButton::clicked, this, [this] {
        const int linha = dbgridValidade->currentRow();
        // currentRow() is −1 when no cell is current; nothing is asked or removed then.
        if (linha < 0 ||
            !ConfirmacaoSistema(
                QStringLiteral("Tem certeza que deseja excluir o registro selecionado ?"),
                QStringLiteral("N")))
            return;
        lotes_.Remove(linha);
        mostra();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });
    connect(dbgridValidade, &QTableWidget::cellChanged, this,
            [this](int linha, int coluna) { celulaEditada(linha, coluna); });
    mostra();
}

TfrmLoteValidade::~TfrmLoteValidade()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmLoteValidade::mostra()
{
    // setItem emits cellChanged for each cell. Without this flag celulaEditada would call mostra
    // again from inside the loop, without end.
    mostrando_ = true;
    const QList<int> meus = lotes_.lotes();
    dbgridValidade->setRowCount(int(meus.size()));
    for (int p = 0; p < meus.size(); ++p) {
        const LoteValidadeEntrada &l = lotes_.lote(p);
        // The order here is the column order that the headers, the delegates and the switch in
        // celulaEditada count on. An unset SLD_INICIAL shows blank, which keeps it apart from
        // zero.
        const QString textos[5] = {l.SLD_INICIAL ? formatFloat(*l.SLD_INICIAL, 3, false) : QString(),
                                   formatFloat(l.SAIDAS, 3, false), dataTexto(l.DT_FABRICACAO),
                                   dataTexto(l.DT_VALIDADE), l.LOTE_FORNECEDOR};
        for (int c = 0; c < 5; ++c) {
            auto *celula = new QTableWidgetItem(textos[c]);
            // "Saídas" is display only, so celulaEditada has no case for column 1.
            if (c == 1)
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
            dbgridValidade->setItem(p, c, celula);
        }
    }
    mostrando_ = false;
}

void TfrmLoteValidade::celulaEditada(int linha, int coluna)
{
    if (mostrando_)
        return;
    // A reference, so the assignments below change the batch held by lotes_ directly.
    LoteValidadeEntrada &l = lotes_.lote(linha);
    const QString t = dbgridValidade->item(linha, coluna)->text().trimmed();
    // Parsed for every column but used only for the dates. Text that is no real date, such as
    // "31/02/2024", gives an invalid QDate, which clears the field and shows as blank.
    const QDate data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    switch (coluna) {
    case 0:
        // Blank text means no value, not zero.
        l.SLD_INICIAL = t.isEmpty() ? Valor() : Valor(TextoParaValor(t));
        break;
    case 2:
        l.DT_FABRICACAO = data;
        break;
    case 3:
        l.DT_VALIDADE = data;
        break;
    case 4:
        // Kept to 25 characters: of 30 typed, the last 5 are dropped, and the redraw shows the
        // shortened text.
        l.LOTE_FORNECEDOR = t.left(25);
        break;
    default:
        break;
    }
    // Runs after any edit, and the redraw follows it so that whatever it changes in the batch is
    // seen at once.
    LotesValidadeItem::CompletaValidade(l);
    mostra();
}

void TfrmLoteValidade::fecha()
{
    if (lotes_.PodeFechar(hoje)) {
        accept();
        return;
    }
    dbgridValidade->setFocus();
    // loteComFalha is used as a row number, so the cursor lands on the batch that failed; a
    // negative value means there is no row to go to.
    if (lotes_.loteComFalha >= 0)
        dbgridValidade->setCurrentCell(lotes_.loteComFalha, 0);
}

// QDialog sends Escape and close() here; with nothing done the dialog stays open, and accept() in
// fecha is the way out.
void TfrmLoteValidade::reject()
{
    // Escape does not leave the batches unchecked; "Fechar" decides.
}

} // namespace tarvo::receipt
