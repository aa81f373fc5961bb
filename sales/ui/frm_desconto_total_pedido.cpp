/*
 * Keeps a percentage and a net value in step while the user edits either of them. Leaving the
 * gross or percentage edit recalculates from the percentage, and leaving the net edit recalculates
 * the percentage; the arithmetic and the refusals belong to DescontoTotalPedido, which also holds
 * the accepted discount. The caller fills the form with Preenche, shows it and then reads
 * Percentual and TipoDesconto.
 */
#include "sales/ui/frm_desconto_total_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/ui/tarvo_application.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

// The literals hold accented letters, as in "Valor Líquido:", so they must be decoded as UTF-8; a
// Latin-1 conversion would garble them.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Digits and the decimal comma only.
QLineEdit *criaValor(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text(nome));
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(140);
    // The pattern also matches empty text, so a blank edit still emits editingFinished. It does
    // not limit the commas: "1,,2" can be typed, and conversion is left to valorDigitado.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(text("[0-9,]*")), e));
    return e;
}

// Keeps blank apart from unreadable: blank gives no value, while text that TextoParaValor rejects
// with an Error counts as 0. The callers depend on this, since a blank percentage skips the
// calculation.
std::optional<double> valorDigitado(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    try {
        return TextoParaValor(t);
    } catch (const Error &) {
        return 0.0;
    }
}

void recusa(QLineEdit *campo, const QString &mensagem)
{
    MensagemSistema(mensagem, text("I"));
    campo->setFocus();
}

} // namespace

TfrmDescontoTotalPedido::TfrmDescontoTotalPedido(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(text("frmDescontoTotalPedido"));
    setWindowTitle(Caption());

    auto *layout = new QVBoxLayout(body());
    auto *valores = new QFormLayout;
    edtVrBruto = criaValor(body(), "edtVrBruto");
    edtDesconto = criaValor(body(), "edtDesconto");
    edtVrLiquido = criaValor(body(), "edtVrLiquido");
    valores->addRow(text("Valor Bruto:"), edtVrBruto);
    valores->addRow(text("Desconto (%):"), edtDesconto);
    valores->addRow(text("Valor Líquido:"), edtVrLiquido);
    layout->addLayout(valores);

    auto *tipo = new QGroupBox(text("Tipo do desconto"), body());
    tipo->setObjectName(text("rgTipoDesconto"));
    auto *tipoLayout = new QVBoxLayout(tipo);
    rbValorTotal = new QRadioButton(text("Desconto no valor total do pedido"), tipo);
    rbValorTotal->setObjectName(text("rbValorTotal"));
    rbBoleto = new QRadioButton(text("Desconto no boleto (instruções caixa)"), tipo);
    rbBoleto->setObjectName(text("rbBoleto"));
    rbValorTotal->setChecked(true);
    tipoLayout->addWidget(rbValorTotal);
    tipoLayout->addWidget(rbBoleto);
    layout->addWidget(tipo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnAplicar = new QPushButton(text("Aplicar"), body());
    btnAplicar->setObjectName(text("btnAplicar"));
    btnCancelar = new QPushButton(text("Cancelar"), body());
    btnCancelar->setObjectName(text("btnCancelar"));
    botoes->addWidget(btnAplicar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    // Only while shown: the edits of a dialog being hidden lose the focus too.
    const auto saida = [this](auto exit) {
        return [this, exit] {
            if (isVisible())
                ui::guarded([this, exit] { (this->*exit)(); });
        };
    };
    // Gross and percentage share one handler, so a new gross value keeps the percentage and
    // changes the net. The handlers write to the other edits with setText, which does not emit
    // editingFinished, so they do not trigger each other.
    connect(edtVrBruto, &QLineEdit::editingFinished, this,
            saida(&TfrmDescontoTotalPedido::edtDescontoExit));
    connect(edtDesconto, &QLineEdit::editingFinished, this,
            saida(&TfrmDescontoTotalPedido::edtDescontoExit));
    connect(edtVrLiquido, &QLineEdit::editingFinished, this,
            saida(&TfrmDescontoTotalPedido::edtVrLiquidoExit));
    connect(btnAplicar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAplicarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCancelarClick(); }); });
    resize(440, 300);
}

QString TfrmDescontoTotalPedido::Caption()
{
    return text(":: Desconto Total ::");
}

// The texts go in first because edtDescontoExit reads them back from the edits. It is called
// directly, so it also works before the dialog is visible. Preenche(200, 10, 1) selects the
// boleto, passes 200 and 10 to AplicaPercentual and shows the resulting Liquido(). Any tipo other
// than 1 selects the order total.
void TfrmDescontoTotalPedido::Preenche(double valorBruto, double percentual, int tipo)
{
    edtVrBruto->setText(TextoValorDesconto(valorBruto));
    edtDesconto->setText(TextoValorDesconto(percentual));
    (tipo == 1 ? rbBoleto : rbValorTotal)->setChecked(true);
    edtDescontoExit();
}

int TfrmDescontoTotalPedido::TipoDesconto() const
{
    return rbBoleto->isChecked() ? 1 : 0;
}

// A blank gross value is taken as 0.
double TfrmDescontoTotalPedido::bruto() const
{
    return valorDigitado(edtVrBruto).value_or(0);
}

bool TfrmDescontoTotalPedido::edtDescontoExit()
{
    const std::optional<double> percentual = valorDigitado(edtDesconto);
    // A blank percentage is accepted as it is: desconto_ and the net edit keep their earlier
    // values.
    if (!percentual)
        return true;
    const QString falha = desconto_.AplicaPercentual(bruto(), *percentual);
    if (!falha.isEmpty()) {
        recusa(edtDesconto, falha);
        return false;
    }
    // Both edits are rewritten from desconto_, so they show the values actually held, in the
    // common format.
    edtDesconto->setText(TextoValorDesconto(desconto_.Percentual()));
    edtVrLiquido->setText(TextoValorDesconto(desconto_.Liquido()));
    return true;
}

// Works the other way round from edtDescontoExit. A blank net value is not filtered out here but
// passed on as no value, leaving its meaning to AplicaLiquido.
bool TfrmDescontoTotalPedido::edtVrLiquidoExit()
{
    const QString falha = desconto_.AplicaLiquido(bruto(), valorDigitado(edtVrLiquido));
    if (!falha.isEmpty()) {
        recusa(edtVrLiquido, falha);
        return false;
    }
    edtDesconto->setText(TextoValorDesconto(desconto_.Percentual()));
    return true;
}

// The accepted exits have already stored the discount in desconto_, so applying only has to close.
void TfrmDescontoTotalPedido::btnAplicarClick()
{
    actFecharExecute();
}

void TfrmDescontoTotalPedido::btnCancelarClick()
{
    // Comes before closing, so that a caller reading Percentual() afterwards finds the cancelled
    // state.
    desconto_.Cancela();
    actFecharExecute();
}

// With the percentage selected, the first key typed replaces it.
void TfrmDescontoTotalPedido::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    edtDesconto->setFocus();
    edtDesconto->selectAll();
}

} // namespace tarvo::sales
