/*
 * Lets the user replace the weighed boxes of the current order item with a number of equal boxes
 * of one weight. The constructor builds the fields, shows the product of the item dataset that the
 * order window exposes and has that window open its volumes. The button handler checks both texts,
 * hands count and weight to the order window, which generates the boxes, and closes. The dialog
 * keeps no data of its own, so the order window must outlive it.
 */
#include "sales/ui/frm_peso_por_volume.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "sales/caixas_peso_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_pedido9.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmPesoPorVolume::TfrmPesoPorVolume(Tfrm_pedido9 &pedido, QWidget *parent)
    : TfrmTempNewForm(parent), pedido_(pedido)
{
    setObjectName(u"frmPesoPorVolume"_s);
    setWindowTitle(Caption());
    // The dialog deletes itself once closed, so a pointer kept by the code that opened it must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    actFechar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_Escape)});

    auto *layout = new QVBoxLayout(body());
    auto *campos = new QFormLayout;
    auto *produto = new QHBoxLayout;
    edtProduto = new QLineEdit(body());
    edtProduto->setObjectName(u"edtProduto"_s);
    edtProduto->setReadOnly(true);
    edtProduto->setMaximumWidth(90);
    edtDescricao = new QLineEdit(body());
    edtDescricao->setObjectName(u"edtDescricao"_s);
    edtDescricao->setReadOnly(true);
    edtDescricao->setMinimumWidth(300);
    produto->addWidget(edtProduto);
    produto->addWidget(edtDescricao, 1);
    campos->addRow(u"Produto"_s, produto);

    edtQtdCaixas = new QLineEdit(body());
    edtQtdCaixas->setObjectName(u"edtQtdCaixas"_s);
    edtQtdCaixas->setAlignment(Qt::AlignRight);
    edtQtdCaixas->setMaximumWidth(90);
    // Digits only.
    edtQtdCaixas->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtQtdCaixas));
    campos->addRow(u"Qtd. Caixas"_s, edtQtdCaixas);
    cedtPesoPorCaixa = new QLineEdit(body());
    cedtPesoPorCaixa->setObjectName(u"cedtPesoPorCaixa"_s);
    cedtPesoPorCaixa->setAlignment(Qt::AlignRight);
    cedtPesoPorCaixa->setMaximumWidth(90);
    // Dots may stand anywhere before the comma and at most three decimals may follow it:
    // "1.250,500" can be typed, "1,2345" cannot. An empty text passes here too, so the check on
    // the button still has to deal with it.
    cedtPesoPorCaixa->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9.]*(,[0-9]{0,3})?"_s), cedtPesoPorCaixa));
    campos->addRow(u"Peso por Caixa"_s, cedtPesoPorCaixa);
    layout->addLayout(campos);
    btnCaixaPadrao = new QPushButton(u"Caixa Padrão"_s, body());
    btnCaixaPadrao->setObjectName(u"btnCaixaPadrao"_s);
    btnCaixaPadrao->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCaixaPadrao);
    layout->addLayout(botoes);
    layout->addStretch();
    connect(btnCaixaPadrao, &QPushButton::clicked, this, [this] { btnCaixaPadraoClick(); });
    edtQtdCaixas->installEventFilter(this);
    cedtPesoPorCaixa->installEventFilter(this);

    db::Dataset &item = pedido_.Dados().tbPed_item;
    edtProduto->setText(item.FieldByName(u"COD_PROD"_s).AsString().trimmed());
    // DESCRICAO is optional: when the dataset has no such field the box stays empty, whereas
    // COD_PROD is fetched by FieldByName.
    if (const db::Field *descricao = item.FindField(u"DESCRICAO"_s))
        edtDescricao->setText(descricao->AsString().trimmed());
    pedido_.AbreVolumesPedido();
    resize(460, 200);
}

QString TfrmPesoPorVolume::Caption()
{
    return u":: Peso por Caixa/Volume :: "_s;
}

bool TfrmPesoPorVolume::btnCaixaPadraoClick()
{
    // The check reports through this flag which field it refused. It starts as false, so focus
    // goes to the box count unless the weight is named.
    bool campoPeso = false;
    const QString recusa =
        ValidaCaixaPadrao(edtQtdCaixas->text(), cedtPesoPorCaixa->text(), campoPeso);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        (campoPeso ? cedtPesoPorCaixa : edtQtdCaixas)->setFocus();
        return false;
    }
    // Boxes are generated while the item is being edited or inserted. In another state nothing is
    // generated, yet the dialog still closes and the result is true.
    const db::DatasetState s = pedido_.Dados().tbPed_item.State();
    if (s == db::DatasetState::Edit || s == db::DatasetState::Insert)
        pedido_.GeraCaixasPadrao(edtQtdCaixas->text().trimmed().toInt(),
                                 TextoParaValor(cedtPesoPorCaixa->text().trimmed()));
    pedido_.btnConfCaixa->setFocus();
    close();
    return true;
}

bool TfrmPesoPorVolume::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on like Tab, from count to weight and then onwards; returning true keeps
            // the key from the field and the dialog.
            focusNextChild();
            return true;
        }
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

} // namespace tarvo::sales
