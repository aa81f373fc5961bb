/*
 * Builds three modal dialogs that collect percentages for a price list: readjustment, maximum
 * discount, and either a single commission or a minimum and maximum pair. The shared base creates
 * the numeric fields, filters their keys, turns their text into numbers and holds the confirmed
 * flag; the derived constructors place those fields in a form and add the buttons. Confirmar goes
 * through a virtual method, which lets the readjustment dialog validate and ask twice before the
 * base accepts. The update dialog adds a product grid whose mark column picks the products handed
 * back. A caller reads the confirmed flag first, then the values, since cancelling blanks the
 * fields.
 */
#include "pricing/ui/frm_opc_lista_preco.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/ui/child_signals.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

// For literals with accented letters, which are UTF-8 bytes in the source and would come out
// garbled through a Latin-1 conversion.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A blank or all-space field gives 0.0 without reaching TextoParaValor. Valores(), Texto() and the
// rewrite on leaving a field all parse through here, so they agree on what a text is worth.
double valor(const QLineEdit *edit)
{
    const QString t = edit->text().trimmed();
    return t.isEmpty() ? 0.0 : TextoParaValor(t);
}

} // namespace

// Creates no fields: the five edt pointers stay null until a derived constructor fills them
// through campoValor(). Valores(), btnCancelarClick() and AjustaLayoutComissao() dereference them
// unchecked, so a new dialog must create all five, even those it hides.
TfrmOpcLista::TfrmOpcLista(const QString &titulo, const QString &nome, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setModal(true);
}

TfrmOpcLista::~TfrmOpcLista()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// The field starts as a child of the dialog; the caller then moves it into the group or panel that
// owns the form layout. The dialog stays its event filter and the context of its connection after
// that move.
QLineEdit *TfrmOpcLista::campoValor(const char *nome)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setAlignment(Qt::AlignRight);
    // Counts the decimal mark and sign too: 9999.99 is the largest positive value that fits with
    // its two decimals.
    edit->setMaxLength(7);
    edit->setMaximumWidth(110);
    edit->installEventFilter(this);
    // Leaving a field that holds text rewrites it with two decimals.
    connect(edit, &QLineEdit::editingFinished, this, [edit] {
        // A blank field stays blank instead of becoming zero, because the readjustment dialog
        // tells an option left empty from one typed as 0. setText() does not emit editingFinished,
        // so the rewrite does not call itself.
        if (!edit->text().trimmed().isEmpty())
            edit->setText(formatFloat(QStringLiteral("0.00"), valor(edit)));
    });
    return edit;
}

bool TfrmOpcLista::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        // Only digits, ",", ".", "-" and backspace reach the value fields.
        const QString t = static_cast<QKeyEvent *>(event)->text();
        // Returning true drops the key: "a" stops here, "7" goes on. Backspace carries a control
        // character, which is not printable, and arrow keys carry no text, so both pass to the
        // field.
        if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() &&
            !QStringLiteral(",.-").contains(t.at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Type 1 shows the minimum and maximum pair; any other value shows the single commission. Call it
// after the fields are in their form layout, because each label is found through the layout of the
// field's parent. Called earlier, it would leave labels standing beside hidden fields, or meet a
// parent with no layout.
void TfrmOpcLista::AjustaLayoutComissao(int tipoComissao)
{
    const bool faixa = tipoComissao == 1;
    for (QLineEdit *e : {edtComissaoMin, edtComissaoMax}) {
        e->setVisible(faixa);
        if (auto *form = qobject_cast<QFormLayout *>(e->parentWidget()->layout()))
            if (QWidget *label = form->labelForField(e))
                label->setVisible(faixa);
    }
    edtComissao->setVisible(!faixa);
    if (auto *form = qobject_cast<QFormLayout *>(edtComissao->parentWidget()->layout()))
        if (QWidget *label = form->labelForField(edtComissao))
            label->setVisible(!faixa);
}

// Formats the parsed number, not the raw text, so a question built with it shows the value that
// Valores() will return. The field itself is left untouched.
QString TfrmOpcLista::Texto(QLineEdit *edit) const
{
    return formatFloat(QStringLiteral("0.00"), valor(edit));
}

// Reads all five fields, hidden ones included. In the readjustment dialog an unticked option and a
// typed 0 both come out as 0.0; Opcoes() tells them apart.
ValoresOpcao TfrmOpcLista::Valores() const
{
    ValoresOpcao v;
    v.reajuste = valor(edtReajuste);
    v.comissao = valor(edtComissao);
    v.descontoMaximo = valor(edtDescMax);
    v.comissaoMin = valor(edtComissaoMin);
    v.comissaoMax = valor(edtComissaoMax);
    return v;
}

void TfrmOpcLista::btnConfirmarClick()
{
    // Set before accept(), so that code reacting to the dialog's accepted or finished signal
    // already sees the flag.
    confirmado_ = true;
    accept();
}

// Clearing the fields makes Valores() return zeros after a cancel, so zeros alone do not tell a
// cancel from a confirmed set of zeros; Confirmado() does. Esc goes straight to QDialog's reject()
// and does not pass through here, so it leaves the texts in place.
void TfrmOpcLista::btnCancelarClick()
{
    confirmado_ = false;
    for (QLineEdit *e : {edtReajuste, edtComissao, edtDescMax, edtComissaoMin, edtComissaoMax})
        e->clear();
    reject();
}

namespace {

// Confirmar, Cancelar and Ajuda at the bottom of a dialog.
void botoes(TfrmOpcLista *d, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    auto *confirmar = new QPushButton(QStringLiteral("Confirmar"), d);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), d);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    row->addWidget(confirmar);
    row->addWidget(cancelar);
    layout->addLayout(row);
    // Called through the base pointer, so a derived override of btnConfirmarClick() runs. A direct
    // connection to accept() would skip its checks and leave confirmado_ false.
    QObject::connect(confirmar, &QPushButton::clicked, d, [d] { d->btnConfirmarClick(); });
    QObject::connect(cancelar, &QPushButton::clicked, d, [d] { d->btnCancelarClick(); });
}

} // namespace

// The defaults are read during construction and the pointer is not kept, so the caller's
// ValoresOpcao need not outlive this call.
TfrmOpcCriacao2::TfrmOpcCriacao2(int tipoComissao, const ValoresOpcao *padroes, QWidget *parent)
    : TfrmOpcLista(S(":: Opção de Criação ::"), QStringLiteral("frmOpcCriacao2"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Reajuste"), this);
    auto *form = new QFormLayout(grupo);
    edtReajuste = campoValor("edtReajuste");
    edtComissao = campoValor("edtComissao");
    edtDescMax = campoValor("edtDescMax");
    edtComissaoMin = campoValor("edtComissaoMin");
    edtComissaoMax = campoValor("edtComissaoMax");
    for (QLineEdit *e : {edtReajuste, edtComissao, edtDescMax, edtComissaoMin, edtComissaoMax})
        e->setParent(grupo);
    form->addRow(QStringLiteral("Perc. reajuste"), edtReajuste);
    form->addRow(S("Comissão(%)"), edtComissao);
    form->addRow(QStringLiteral("Descto Max.(%)"), edtDescMax);
    form->addRow(S("Comissão Min (%)"), edtComissaoMin);
    form->addRow(S("Comissão Max (%)"), edtComissaoMax);
    layout->addWidget(grupo);
    botoes(this, layout);
    // A null pointer leaves the fields blank, which Valores() reads as zeros. The numbers are
    // formatted here because setText() does not trigger the two-decimal rewrite.
    if (padroes) {
        edtReajuste->setText(formatFloat(QStringLiteral("0.00"), padroes->reajuste));
        edtDescMax->setText(formatFloat(QStringLiteral("0.00"), padroes->descontoMaximo));
        edtComissao->setText(formatFloat(QStringLiteral("0.00"), padroes->comissao));
        edtComissaoMin->setText(formatFloat(QStringLiteral("0.00"), padroes->comissaoMin));
        edtComissaoMax->setText(formatFloat(QStringLiteral("0.00"), padroes->comissaoMax));
        AjustaLayoutComissao(tipoComissao);
    }
}

TfrmOpcReajuste2::TfrmOpcReajuste2(int tipoComissao, const QString &usuario, QWidget *parent)
    : TfrmOpcLista(S(":: Opção de Reajuste ::"), QStringLiteral("frmOpcReajuste2"), parent),
      usuario_(usuario)
{
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Reajuste"), this);
    auto *form = new QFormLayout(grupo);
    auto *base = new QLabel(S("Base no valor Padrão"), grupo);
    form->addRow(base);
    // Takes the member pointers by reference, so one call creates a check box and its field,
    // stores both in the dialog and adds them as a form row. The row starts unticked and
    // read-only.
    const auto linha = [&](QCheckBox *&box, const char *nome, const QString &texto,
                           QLineEdit *&edit, const char *nomeEdit) {
        box = new QCheckBox(texto, grupo);
        box->setObjectName(QString::fromLatin1(nome));
        edit = campoValor(nomeEdit);
        edit->setParent(grupo);
        edit->setReadOnly(true);
        form->addRow(box, edit);
        // Unticking wipes the percentage, so a value typed and then given up cannot reach
        // Valores(). It follows toggled, so ticking from code unlocks the field as well.
        connect(box, &QCheckBox::toggled, edit, [edit](bool on) {
            edit->setReadOnly(!on);
            if (!on)
                edit->clear();
        });
    };
    linha(ckbReajuste, "ckbReajuste", QStringLiteral("Reajuste (%)"), edtReajuste, "edtReajuste");
    linha(ckbComissao, "ckbComissao", S("Comissão (%)"), edtComissao, "edtComissao");
    linha(ckbComissaoMin, "ckbComissaoMin", S("Comissão Min (%)"), edtComissaoMin,
          "edtComissaoMin");
    linha(ckbComissaoMax, "ckbComissaoMax", S("Comissão Max (%)"), edtComissaoMax,
          "edtComissaoMax");
    linha(ckbDescMax, "ckbDescMax", QStringLiteral("Descto Max. (%)"), edtDescMax, "edtDescMax");
    layout->addWidget(grupo);
    botoes(this, layout);
    // The rows of the other commission type are hidden while unticked, which keeps the user from
    // choosing them and keeps them out of the checks in btnConfirmarClick().
    const bool faixa = tipoComissao == 1;
    for (QWidget *w :
         {static_cast<QWidget *>(ckbComissaoMin), static_cast<QWidget *>(edtComissaoMin),
          static_cast<QWidget *>(ckbComissaoMax), static_cast<QWidget *>(edtComissaoMax)})
        w->setVisible(faixa);
    ckbComissao->setVisible(!faixa);
    edtComissao->setVisible(!faixa);
}

// Goes together with Valores(): a flag here says that the matching number was asked for, even when
// that number is 0.
OpcoesReajuste TfrmOpcReajuste2::Opcoes() const
{
    OpcoesReajuste op;
    op.reajuste = ckbReajuste->isChecked();
    op.comissao = ckbComissao->isChecked();
    op.comissaoMin = ckbComissaoMin->isChecked();
    op.comissaoMax = ckbComissaoMax->isChecked();
    op.descontoMaximo = ckbDescMax->isChecked();
    return op;
}

// Four gates stand before the base method: at least one option ticked, no ticked option blank, and
// a yes to each of two questions. Stopping at any of them returns with the dialog open, the typed
// values kept and confirmado_ unchanged.
void TfrmOpcReajuste2::btnConfirmarClick()
{
    const QList<QPair<QCheckBox *, QLineEdit *>> opcoes{{ckbReajuste, edtReajuste},
                                                        {ckbComissao, edtComissao},
                                                        {ckbComissaoMin, edtComissaoMin},
                                                        {ckbComissaoMax, edtComissaoMax},
                                                        {ckbDescMax, edtDescMax}};
    bool algum = false;
    for (const auto &[box, edit] : opcoes)
        algum = algum || box->isChecked();
    if (!algum) {
        MensagemSistema(QStringLiteral("Indique ao menos um valor para reajuste!"),
                        QStringLiteral("I"));
        ckbReajuste->setFocus();
        return;
    }
    // Same order as opcoes, since the loop below uses one index for both. A ticked ckbComissao
    // with an empty field stops at i = 1 and shows the second text. A new option needs an entry at
    // the same position in each list.
    const char *vazios[] = {
        "Indique ao menos um valor para cálculo do Reajuste ou desmarque a opção !",
        "Indique ao menos um valor para cálculo da Comissão ou desmarque a opção!",
        "Indique ao menos um valor para cálculo da Comissão Mínima ou desmarque a opção!",
        "Indique ao menos um valor para cálculo da Comissão Máxima ou desmarque a opção!",
        "Indique ao menos um valor para cálculo do Desconto Máximo ou desmarque a opção!"};
    for (int i = 0; i < opcoes.size(); ++i)
        if (opcoes[i].first->isChecked() && opcoes[i].second->text().trimmed().isEmpty()) {
            MensagemSistema(S(vazios[i]), QStringLiteral("I"));
            opcoes[i].first->setFocus();
            return;
        }
    if (!ConfirmacaoSistema(usuario_ + S(", tem certeza que deseja reajustar a lista de preço com"
                                         " os valores indicados?"),
                            QStringLiteral("N")))
        return;
    // The second question spells out the effect of the ticked options alone, each with its value
    // as parsed, so the user can catch a mistyped percentage before accepting.
    QString detalhe = usuario_ + S(" Atente-se! ");
    if (ckbReajuste->isChecked())
        detalhe += S("Será refeito o percentual de Reajuste, o mesmo reajustará o Valor de Venda"
                     " em ") +
                   Texto(edtReajuste) + S("% em relação ao Valor Padrão. ");
    if (ckbComissao->isChecked())
        detalhe += S("Será refeito o percentual de Comissão, o mesmo reajustará o Valor de Comissão"
                     " para ") +
                   Texto(edtComissao) + QStringLiteral("%. ");
    if (ckbComissaoMin->isChecked())
        detalhe += S("Será refeito o percentual de Comissão Mínima, o mesmo reajustará o Valor de"
                     " Comissão Mínima para ") +
                   Texto(edtComissaoMin) + QStringLiteral("%. ");
    if (ckbComissaoMax->isChecked())
        detalhe += S("Será refeito o percentual de Comissão Máxima, o mesmo reajustará o Valor de"
                     " Comissão Máxima para ") +
                   Texto(edtComissaoMax) + QStringLiteral("%. ");
    if (ckbDescMax->isChecked())
        detalhe += S("Será refeito o percentual de Desconto Máximo, o mesmo reajustará o Valor"
                     " Mínimo em ") +
                   Texto(edtDescMax) + S("% em relação ao Valor de Venda. ");
    detalhe += S("Os cálculos estão de acordo com o desejado?");
    if (!ConfirmacaoSistema(detalhe, QStringLiteral("N")))
        return;
    // The qualified name calls the base version, which sets the flag and closes; an unqualified
    // call would come back into this override.
    TfrmOpcLista::btnConfirmarClick();
}

// Keeps its own copy of the products, and grid row r stands for produtos_[r]. Marcados() depends
// on that match, so sorting the grid or removing rows would return the wrong products. An empty
// list gives a grid with no rows.
TfrmOpcAtualizacao::TfrmOpcAtualizacao(int tipoComissao, const QList<ProdutoSelecionado> &produtos,
                                       QWidget *parent)
    : TfrmOpcLista(S(":: Opção de Atualização ::"), QStringLiteral("frmOpcAtualizacao"), parent),
      produtos_(produtos)
{
    auto *layout = new QVBoxLayout(this);
    grdProdutos = new QTableWidget(int(produtos.size()), 4, this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setHorizontalHeaderLabels(
        {QStringLiteral("Atualiza"), S("Código"), S("Descrição"), QStringLiteral("Vlr. Padrão")});
    grdProdutos->verticalHeader()->hide();
    for (int r = 0; r < produtos.size(); ++r) {
        const ProdutoSelecionado &p = produtos[r];
        // Each row gets a mark item, even though blank, because Marca() and Marcados() dereference
        // item(r, 0) unchecked.
        auto *marca = new QTableWidgetItem(QString());
        grdProdutos->setItem(r, 0, marca);
        const QList<QString> textos{p.codigoExibicao, p.descricao,
                                    formatFloat(QStringLiteral("#,##0.00"), p.vrVenda)};
        // The texts go to columns 1 to 3, as column 0 is the mark. Dropping the editable flag
        // leaves the mark as the one column the user can type in.
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdProdutos->setItem(r, c + 1, item);
        }
    }
    grdProdutos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Only "S" or "N" in the mark column, raised to capitals.
    connect(grdProdutos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 0)
            return;
        // " s " becomes "S", while "x" or "sim" becomes blank, which counts as not marked.
        const QString t = item->text().trimmed().toUpper();
        const QString aceito = t == QLatin1String("S") || t == QLatin1String("N") ? t : QString();
        if (aceito != item->text()) {
            // Writing the corrected text would emit itemChanged again and re-enter this handler;
            // the blocker lasts until the end of this block.
            const QSignalBlocker quiet(grdProdutos);
            item->setText(aceito);
        }
    });
    layout->addWidget(grdProdutos, 1);
    auto *valores = new QWidget(this);
    auto *form = new QFormLayout(valores);
    edtReajuste = campoValor("edtReajuste");
    edtDescMax = campoValor("edtDescMax");
    edtComissao = campoValor("edtComissao");
    edtComissaoMin = campoValor("edtComissaoMin");
    edtComissaoMax = campoValor("edtComissaoMax");
    for (QLineEdit *e : {edtReajuste, edtDescMax, edtComissao, edtComissaoMin, edtComissaoMax})
        e->setParent(valores);
    form->addRow(QStringLiteral("Perc. reajuste"), edtReajuste);
    form->addRow(QStringLiteral("Descto Max. (%)"), edtDescMax);
    form->addRow(S("Comissão (%)"), edtComissao);
    form->addRow(S("Comissão Min (%)"), edtComissaoMin);
    form->addRow(S("Comissão Max (%)"), edtComissaoMax);
    layout->addWidget(valores);
    botoes(this, layout);
    AjustaLayoutComissao(tipoComissao);
    resize(640, 480);
}

// The base destructor makes the same cut, but too late for this class: the itemChanged handler
// uses grdProdutos, a member whose lifetime has ended by the time the base destructor runs.
TfrmOpcAtualizacao::~TfrmOpcAtualizacao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// The text goes through the itemChanged handler like a typed one, so "s" is stored as "S" and
// anything but S or N blanks the mark. The row must be one of the grid's, as item() returns null
// outside it.
void TfrmOpcAtualizacao::Marca(int row, const QString &valor)
{
    grdProdutos->item(row, 0)->setText(valor);
}

// Comparing with a capital "S" is enough because the itemChanged handler has already trimmed and
// raised the mark. "N" and blank both leave the product out, and the result keeps the order of the
// list given to the constructor.
QList<ProdutoSelecionado> TfrmOpcAtualizacao::Marcados() const
{
    QList<ProdutoSelecionado> marcados;
    for (int r = 0; r < produtos_.size(); ++r)
        if (grdProdutos->item(r, 0)->text() == QLatin1String("S"))
            marcados << produtos_[r];
    return marcados;
}

} // namespace tarvo::pricing
