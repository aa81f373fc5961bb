/*
 * Read-only views of an order's details: the delivery address as text, and the instalments defined
 * for it as a table. TextoEnderecoPedido fetches or picks the address and returns plain text,
 * which the caller can hand to TfrmDetalhesEndereco. Both dialogs copy what they are given while
 * being constructed and never go back to the database.
 */
#include "sales/ui/frm_detalhes_endereco.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "sales/detalhes_endereco_pedido.h"
#include "framework/ui/grid_defaults.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

// For an e-commerce order the dataset and codEndereco are ignored and the address is read by
// company and order. Otherwise the search moves the cursor of the caller's dataset and leaves it
// on the address used.
QString TextoEnderecoPedido(db::Database &db, int company, int order, bool ecommerce,
                            db::Dataset *enderecos, const QVariant &codEndereco)
{
    // A failure is reported here and returned as empty text, so the return value alone does not
    // tell an error from an order without addresses.
    try {
        if (ecommerce)
            return DetalhesEnderecoEcommerce(db, company, order);
        // The null test must come first, as the other two use the pointer. None of these cases
        // shows a message.
        if (!enderecos || !enderecos->Active() || enderecos->IsEmpty())
            return QString();
        for (enderecos->First(); !enderecos->Eof(); enderecos->Next())
            if (enderecos->FieldByName(u"COD_ENDERECO"_s).Value() == codEndereco)
                break;
        // Reaching the end means no code matched, and the first address stands in. With codes 3, 5
        // and 8 and 7 asked for, the loop runs past 8 and the address with code 3 is shown.
        if (enderecos->Eof())
            enderecos->First();
        const auto v = [enderecos](const char *f) {
            return enderecos->FieldByName(QString::fromLatin1(f)).AsString().trimmed();
        };
        // The values are matched by position, so their order must follow what
        // TextoDetalhesEndereco expects.
        return TextoDetalhesEndereco({v("APELIDO"), v("ENDERECO"), v("NUMERO"), v("COMPLEMENTO"),
                                      v("BAIRRO"), v("CEP"), v("CIDADE"), v("UF")});
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar endereço do pedido!\nMsg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return QString();
    }
}

TfrmDetalhesEndereco::TfrmDetalhesEndereco(const QString &texto, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmDetalhesEndereco"_s);
    setWindowTitle(u":: Detalhes do Endereço ::"_s);
    mmDetalhesEndereco = new QPlainTextEdit(texto, this);
    mmDetalhesEndereco->setObjectName(u"mmDetalhesEndereco"_s);
    // Read-only rather than disabled, so the text can still be selected and copied.
    mmDetalhesEndereco->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmDetalhesEndereco);
    resize(440, 320);
}

// Each cell gets its own formatted copy, so the row set need not outlive the constructor. With no
// rows, only the headings appear.
TfrmAuditoriaParcelasPedido::TfrmAuditoriaParcelasPedido(const db::RowSet &parcelas,
                                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmAuditoriaParcelasPedido"_s);
    setWindowTitle(u":: Parcelas Definidas no Pedido de Venda ::"_s);
    grdParcelas = new QTableWidget(int(parcelas.size()), 4, this);
    grdParcelas->setObjectName(u"grdParcelas"_s);
    grdParcelas->setHorizontalHeaderLabels(
        {u"Parcela"_s, u"Vencimento"_s, u"Usuário"_s, u"Data Definição"_s});
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(grdParcelas);
    grdParcelas->verticalHeader()->setVisible(false);
    // Column 2 holds the user's name, the text of least predictable length, so it takes the spare
    // width.
    grdParcelas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int r = 0; r < parcelas.size(); ++r) {
        auto *parcela = new QTableWidgetItem(parcelas.value(r, u"PARCELA"_s).toString());
        parcela->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // setItem hands the item over to the table, which deletes it.
        grdParcelas->setItem(r, 0, parcela);
        grdParcelas->setItem(r, 1, new QTableWidgetItem(
                                       db::toDate(parcelas.value(r, u"DT_VENCTO"_s))
                                           .toString(u"dd/MM/yyyy"_s)));
        grdParcelas->setItem(r, 2, new QTableWidgetItem(
                                       parcelas.value(r, u"NOME"_s).toString().trimmed()));
        // Case matters in the format: MM is the month and mm the minutes. An invalid date or time
        // formats as empty text and leaves the cell blank.
        grdParcelas->setItem(r, 3, new QTableWidgetItem(
                                       db::toDateTime(parcelas.value(r, u"DATA"_s))
                                           .toString(u"dd/MM/yyyy HH:mm"_s)));
    }
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // The empty label takes all the stretch and so pushes the form's name to the right edge.
    status->addWidget(new QLabel(this), 1);
    status->addWidget(new QLabel(u"UF_frmAuditoriaParcelasPedido"_s, this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdParcelas);
    layout->addWidget(status);
    resize(560, 300);
}

} // namespace tarvo::sales
