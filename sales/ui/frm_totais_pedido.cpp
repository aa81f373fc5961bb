#include "sales/ui/frm_totais_pedido.h"

#include "framework/core/format_float.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmTotaisPedido::TfrmTotaisPedido(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmTotaisPedido"_s);
    setWindowTitle(u":: Totais do Pedido ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *valores = new QFormLayout;
    valores->setLabelAlignment(Qt::AlignRight);
    const auto linha = [&](const char *nome, const QString &legenda) {
        auto *valor = new QLabel(this);
        valor->setObjectName(QString::fromLatin1(nome));
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setMinimumWidth(140);
        QFont negrito = valor->font();
        negrito.setBold(true);
        valor->setFont(negrito);
        valores->addRow(legenda, valor);
        return valor;
    };
    lblVlrTotalBruto = linha("lblVlrTotalBruto", u"Valor Total Bruto"_s);
    lblVlrDevolucao = linha("lblVlrDevolucao", u"Valor Devolução"_s);
    lblVlrSubTotal = linha("lblVlrSubTotal", u"Sub Total"_s);
    lblVlrDescCliente = linha("lblVlrDescCliente", u"Desconto Cliente"_s);
    lblVlrTotalLiquido = linha("lblVlrTotalLiquido", u"Valor Total Líquido"_s);
    layout->addLayout(valores);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

void TfrmTotaisPedido::FormShow()
{
    for (auto [rotulo, valor] : {std::pair{lblVlrTotalBruto, VlrTotalBruto},
                                 {lblVlrDevolucao, VlrDevolucao},
                                 {lblVlrSubTotal, VlrSubTotal},
                                 {lblVlrDescCliente, VlrDescCliente},
                                 {lblVlrTotalLiquido, VlrTotalLiquido}})
        rotulo->setText(formatFloat(u"#,##0.00"_s, valor));
}

void TfrmTotaisPedido::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmTotaisPedido::done(int result)
{
    VlrTotalBruto = VlrDevolucao = VlrSubTotal = VlrDescCliente = VlrTotalLiquido = 0;
    QDialog::done(result);
}

} // namespace tarvo::sales
