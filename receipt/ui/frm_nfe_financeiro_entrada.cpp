/*
 * Runs a modal dialog that edits, in place, the instalments of a FinanceiroNProc owned by the
 * caller. One instalment is edited at a time: novaParcela or alteraParcela records it in linha_,
 * nova_ and editando_, salvaParcela checks it and puts it back in the list, and mostra redraws the
 * grids from the lists. fecha ends the dialog, but first it drops any open edit and asks the
 * virtual podeFechar. The payable variant adds the title's fields, copies them into the same
 * object when closing is tried, and makes further checks before it lets the window go.
 */
#include "receipt/ui/frm_nfe_financeiro_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "receipt/ui/busca_digitos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo::receipt {

namespace {

const QString I = QStringLiteral("I");

// Cells cannot be edited and sorting is left off, so a grid row number is also the index into the
// list shown. alteraParcela and excluiParcela depend on that.
QTableWidget *grade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableWidget(0, 3, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(
        {QStringLiteral("Parc."), QStringLiteral("Vr.Parcela"), QStringLiteral("Vencimento")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Rebuilds each row from the list. setItem hands the new item to the table, which deletes the one
// it replaces, so repeated calls do not pile up items. An instalment without a valid date shows an
// empty due date.
void preenche(QTableWidget *g, const QList<ParcelaNProc> &parcelas)
{
    g->setRowCount(int(parcelas.size()));
    for (int i = 0; i < parcelas.size(); ++i) {
        const ParcelaNProc &p = parcelas[i];
        auto *valor = new QTableWidgetItem(formatFloat(QStringLiteral("#,##0.00"), p.VR_PARCELA));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(i, 0, new QTableWidgetItem(QString::number(p.PARCELA)));
        g->setItem(i, 1, valor);
        g->setItem(i, 2, new QTableWidgetItem(p.DT_VENCTO.toString(QStringLiteral("dd/MM/yyyy"))));
    }
}

// Items "code - description"; with `texto`, that field alone.
QComboBox *lista(QWidget *pai, const QString &nome, db::Dataset &ds, const char *codigo,
                 const char *descricao, const char *texto = nullptr)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    // The blank first entry carries an invalid QVariant and stands for "none", which keeps it
    // apart from a real code 0.
    c->addItem(QString(), QVariant());
    // The item's data is the integer code whatever text is shown: code 12 with description "Frete"
    // reads "12 - Frete" and holds 12. Starting from First() matters because the same dataset is
    // walked once for each box built on it.
    for (ds.First(); !ds.Eof(); ds.Next())
        c->addItem(texto
                       ? ds.FieldByName(QLatin1String(texto)).AsString()
                       : ds.FieldByName(QLatin1String(codigo)).AsString() + QStringLiteral(" - ") +
                             ds.FieldByName(QLatin1String(descricao)).AsString(),
                   ds.FieldByName(QLatin1String(codigo)).AsInteger());
    return c;
}

// A code that is not in the list ends on the blank entry: findData gives -1 and max turns it into
// 0.
void escolhe(QComboBox *c, const std::optional<int> &codigo)
{
    c->setCurrentIndex(codigo ? std::max(0, c->findData(*codigo)) : 0);
}

// The counterpart of escolhe: the blank entry comes back as nullopt, any other as its code.
std::optional<int> escolhido(const QComboBox *c)
{
    const QVariant v = c->currentData();
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

} // namespace

// The lists are opened here because the derived constructor, which runs after this one, walks
// their datasets to fill its boxes. mostra comes last, as it uses the widgets montaParcelas
// creates.
TfrmNfeFinanceiroEntrada::TfrmNfeFinanceiroEntrada(NFeEntrada &recebimento,
                                                   FinanceiroNProc &financeiro, QWidget *parent)
    : QDialog(parent), r_(recebimento), f_(financeiro), pagar_(recebimento.db())
{
    setObjectName(QStringLiteral("TfrmNfeFinanceiroEntrada"));
    setWindowTitle(QStringLiteral("::Financeiro NFe::"));
    // Works together with the empty reject() in the header, which makes Esc do nothing, so that
    // the user leaves through fecha and its checks.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);
    pagar_.AbreListas();
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(montaParcelas());
    mostra();
}

QWidget *TfrmNfeFinanceiroEntrada::montaParcelas()
{
    auto *caixa = new QGroupBox(QStringLiteral(":: Geração das Contas Financeiras ::"), this);
    auto *g = new QGridLayout(caixa);
    edtTitulo = new QLineEdit(QString::number(r_.ParcTitulo), caixa);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    edtTitulo->setReadOnly(true);
    // The text is made once, from the value hoje has during construction. Assigning hoje later
    // changes the date used by the checks and by new instalments, but not this field.
    edtData = new QLineEdit(hoje.toString(QStringLiteral("dd/MM/yyyy")), caixa);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Título"), caixa), 0, 0);
    g->addWidget(edtTitulo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data"), caixa), 0, 2);
    g->addWidget(edtData, 0, 3);
    grdParcelasERP = grade(caixa, QStringLiteral("grdParcelasERP"));
    grdParcelasNFE = grade(caixa, QStringLiteral("grdParcelasNFE"));
    g->addWidget(new QLabel(QStringLiteral("Parcelas (ERP)"), caixa), 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Parcelas (NFE)"), caixa), 1, 2, 1, 2);
    g->addWidget(grdParcelasERP, 2, 0, 1, 2);
    g->addWidget(grdParcelasNFE, 2, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Edite e salve as informações da parcela abaixo"), caixa),
                 3, 0, 1, 4);
    edtVlr = new QLineEdit(caixa);
    edtVlr->setObjectName(QStringLiteral("edtVlr"));
    edtVlr->setAlignment(Qt::AlignRight);
    edtVencto = new QDateEdit(caixa);
    edtVencto->setObjectName(QStringLiteral("edtVencto"));
    edtVencto->setCalendarPopup(true);
    edtVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtObs = new QLineEdit(caixa);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaxLength(200);
    g->addWidget(new QLabel(QStringLiteral("Vlr."), caixa), 4, 0);
    g->addWidget(edtVlr, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Vencto."), caixa), 4, 2);
    g->addWidget(edtVencto, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Obs"), caixa), 5, 0);
    g->addWidget(edtObs, 5, 1, 1, 3);
    auto *botoes = new QHBoxLayout;
    // Takes the member pointer by reference, so creating the button also sets btnNovo and the
    // others, which the connections below need.
    const auto botao = [&](QPushButton *&b, const char *nome, const QString &texto) {
        b = new QPushButton(texto, caixa);
        b->setObjectName(QLatin1String(nome));
        botoes->addWidget(b);
    };
    botao(btnNovo, "btnNovo", QStringLiteral("Nova parcela"));
    botao(btnAlterar, "btnAlterar", QStringLiteral("Alterar as informações da parcela"));
    botao(btnExcluir, "btnExcluir", QStringLiteral("Excluir as informações da parcela"));
    botao(btnSalvar, "btnSalvar", QStringLiteral("Salvar as informações da parcela"));
    botao(btnFechar, "btnFechar", QStringLiteral("Fechar"));
    g->addLayout(botoes, 6, 0, 1, 4);
    connect(btnNovo, &QPushButton::clicked, this, &TfrmNfeFinanceiroEntrada::novaParcela);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmNfeFinanceiroEntrada::alteraParcela);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmNfeFinanceiroEntrada::excluiParcela);
    connect(btnSalvar, &QPushButton::clicked, this, [this] { salvaParcela(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { fecha(); });
    return caixa;
}

// Nothing observes the lists, so this has to be called after each change to f_.parcelas or
// editando_. The three edit fields are enabled only during an edit; outside one they keep their
// last contents, greyed.
void TfrmNfeFinanceiroEntrada::mostra()
{
    preenche(grdParcelasERP, f_.parcelas);
    preenche(grdParcelasNFE, f_.parcelasXML);
    const bool editaveis = editando_;
    for (QWidget *w : {static_cast<QWidget *>(edtVlr), static_cast<QWidget *>(edtVencto),
                       static_cast<QWidget *>(edtObs)})
        w->setEnabled(editaveis);
}

void TfrmNfeFinanceiroEntrada::acrescentaParcela()
{
    // A copy of the last instalment's keys, numbered after it.
    ParcelaNProc p;
    // Counts on from the last row, not from the number of rows: instalments 1, 2 and 5 are
    // followed by 6, and an empty list starts at 1.
    p.PARCELA = f_.parcelas.isEmpty() ? 1 : f_.parcelas.last().PARCELA + 1;
    f_.parcelas.append(p);
}

// The instalment joins the list before anything is typed, so its row is in the grid at once. nova_
// remembers this, and fecha takes the row out again if it was never saved. A click during another
// edit is ignored.
void TfrmNfeFinanceiroEntrada::novaParcela()
{
    if (editando_)
        return;
    acrescentaParcela();
    // Valid only because acrescentaParcela appends at the end of the list; an override has to do
    // the same.
    linha_ = int(f_.parcelas.size()) - 1;
    nova_ = true;
    editando_ = true;
    edtVlr->clear();
    edtVencto->setDate(hoje);
    edtObs->clear();
    mostra();
    edtVlr->setFocus();
}

void TfrmNfeFinanceiroEntrada::alteraParcela()
{
    // currentRow is -1 when no row is selected, which the next test turns into doing nothing.
    const int linha = grdParcelasERP->currentRow();
    if (editando_ || linha < 0 || linha >= f_.parcelas.size())
        return;
    const ParcelaNProc &p = f_.parcelas[linha];
    // The row is stored, so selecting another one in the grid during the edit does not change
    // where salvaParcela writes.
    linha_ = linha;
    nova_ = false;
    editando_ = true;
    edtVlr->setText(formatFloat(QStringLiteral("#,##0.00"), p.VR_PARCELA));
    // QDateEdit ignores an invalid date and would go on showing that of the instalment edited
    // before, so today is proposed instead.
    edtVencto->setDate(p.DT_VENCTO.isValid() ? p.DT_VENCTO : hoje);
    edtObs->setText(p.OBS);
    mostra();
    edtVlr->setFocus();
}

// Refused during an edit, because removing a row would shift the ones below it and linha_ could
// then point at the wrong instalment.
void TfrmNfeFinanceiroEntrada::excluiParcela()
{
    const int linha = grdParcelasERP->currentRow();
    if (editando_ || linha < 0 || linha >= f_.parcelas.size())
        return;
    f_.parcelas.removeAt(linha);
    aposExcluir();
    mostra();
}

bool TfrmNfeFinanceiroEntrada::salvaParcela()
{
    if (!editando_)
        return true;
    // The fields go into a copy, so a refused value leaves the list as it was and the edit open
    // for correction.
    ParcelaNProc p = f_.parcelas[linha_];
    // An empty or unreadable value counts as none.
    double valor = 0;
    try {
        if (!edtVlr->text().trimmed().isEmpty())
            valor = TextoParaValor(edtVlr->text());
    } catch (const Error &) {
        valor = 0;
    }
    // Rounded before it is checked, so ValidaParcela judges the very figure that will be stored.
    p.VR_PARCELA = ArredondaValor(valor, 2);
    p.DT_VENCTO = edtVencto->date();
    p.OBS = edtObs->text().trimmed();
    // The message does not say which field it concerns, so the date decides the focus: if it is
    // valid the value gets it, otherwise the date does.
    if (const std::optional<QString> falta = ValidaParcela(p)) {
        MensagemSistema(*falta, I);
        (p.DT_VENCTO.isValid() ? static_cast<QWidget *>(edtVlr) : edtVencto)->setFocus();
        return false;
    }
    f_.parcelas[linha_] = p;
    editando_ = false;
    nova_ = false;
    mostra();
    return true;
}

// The instalments are compared with the total without its sign, so a VR_TOTAL of -150 is checked
// as 150. The parameter's setting is handed over as it is, and ValidaTotalParcelas decides what it
// means.
bool TfrmNfeFinanceiroEntrada::podeFechar()
{
    if (const std::optional<QString> m =
            ValidaTotalParcelas(pagar_.Parametro(QStringLiteral("HAB_VALIDA_TOTAL_FINANCXNF")),
                                f_.parcelas, std::abs(f_.VR_TOTAL))) {
        MensagemSistema(*m, I);
        return false;
    }
    return true;
}

bool TfrmNfeFinanceiroEntrada::fecha()
{
    // An edit in progress is dropped, a new instalment with it.
    if (editando_) {
        // Only a new instalment has to be taken out: changes to an existing one reach the list in
        // salvaParcela and nowhere before it.
        if (nova_)
            f_.parcelas.removeAt(linha_);
        editando_ = nova_ = false;
        mostra();
    }
    // The checks see the list without the dropped edit. If they refuse, the window stays open but
    // what was being typed is already gone.
    if (!podeFechar())
        return false;
    accept();
    return true;
}

// The base part is complete by now: its lists are open and its instalment box is in the layout.
// This constructor adds the title box above it and loads it from f_.
TfrmNfeFinanceiroEntradaCP::TfrmNfeFinanceiroEntradaCP(NFeEntrada &recebimento,
                                                       FinanceiroNProc &financeiro, QWidget *parent)
    : TfrmNfeFinanceiroEntrada(recebimento, financeiro, parent)
{
    setObjectName(QStringLiteral("TfrmNfeFinanceiroEntradaCP"));
    auto *caixa = new QGroupBox(QStringLiteral("Título"), this);
    auto *g = new QGridLayout(caixa);
    dblckHistPadrao = lista(caixa, QStringLiteral("dblckHistPadrao"), pagar_.adodtsHistPadrao,
                            "COD_HIST", "DESCRICAO");
    dblckContaResultado = lista(caixa, QStringLiteral("dblckContaResultado"),
                                pagar_.adodtsPlanoContasAnalit, "COD_REDUZIDO", "DESCRICAO");
    dblckCentroCusto = lista(caixa, QStringLiteral("dblckCentroCusto"), pagar_.adodtsCentroCusto,
                             "COD_CUSTOS", "DESCRICAO");
    DBMemo1 = new QPlainTextEdit(caixa);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(60);
    g->addWidget(new QLabel(QStringLiteral("Historico Padrão"), caixa), 0, 0);
    g->addWidget(dblckHistPadrao, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Observação"), caixa), 1, 0);
    g->addWidget(DBMemo1, 1, 1);
    // This box and the next show the same accounts as dblckContaResultado under other texts, but
    // all three hold COD_REDUZIDO as data, which is what lets them be matched.
    dblckContaResultadoConta =
        lista(caixa, QStringLiteral("dblckContaResultadoConta"), pagar_.adodtsPlanoContasAnalit,
              "COD_REDUZIDO", nullptr, "COD_CONTA");
    dblckContaResultadoRed =
        lista(caixa, QStringLiteral("dblckContaResultadoRed"), pagar_.adodtsPlanoContasAnalit,
              "COD_REDUZIDO", nullptr, "COD_REDUZIDO");
    auto *contas = new QHBoxLayout;
    contas->addWidget(dblckContaResultadoConta, 1);
    contas->addWidget(dblckContaResultado, 3);
    contas->addWidget(dblckContaResultadoRed, 1);
    g->addWidget(new QLabel(QStringLiteral("Conta de Resultado"), caixa), 2, 0);
    g->addLayout(contas, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Centro de Custo"), caixa), 3, 0);
    g->addWidget(dblckCentroCusto, 3, 1);
    // The cast relies on the base constructor having installed a QVBoxLayout; index 0 puts the
    // title above the instalments.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, caixa);
    escolhe(dblckHistPadrao, f_.COD_HIST_PADRAO);
    const QList<QComboBox *> contasResultado{dblckContaResultadoConta, dblckContaResultado,
                                             dblckContaResultadoRed};
    // Each box gets its starting value before its own signal is connected, so loading sets off no
    // updates between them.
    for (QComboBox *c : contasResultado) {
        escolhe(c, f_.CONTA_RESULTADO_RED);
        // The comparison ends the chain of signals. Choosing account 12 in the first box sets the
        // second, whose handler sets the third, whose handler finds all of them on 12 and does
        // nothing.
        connect(c, &QComboBox::currentIndexChanged, this, [c, contasResultado] {
            for (QComboBox *outra : contasResultado)
                if (outra != c && outra->currentData() != c->currentData())
                    escolhe(outra, escolhido(c));
        });
    }
    escolhe(dblckCentroCusto, f_.COD_CUSTOS);
    // Set before textChanged is connected below, so a stored observation appears as it was saved
    // and is put in upper case only once it is edited.
    DBMemo1->setPlainText(f_.OBS);
    // activated is emitted for the user's choices, not for setCurrentIndex, so loading the code
    // above does not replace the stored observation. For the same reason the digit search below is
    // given historicoEscolhido as a callback.
    connect(dblckHistPadrao, &QComboBox::activated, this, [this] { historicoEscolhido(); });
    // Codes typed into the look-ups find their rows; a cost centre not found stays as it was.
    new BuscaPorDigitos(dblckContaResultado, true);
    new BuscaPorDigitos(dblckCentroCusto, false);
    new BuscaPorDigitos(dblckHistPadrao, true, [this] { historicoEscolhido(); });
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // Typed in upper case, on one line.
        const QString t = DBMemo1->toPlainText();
        // Line breaks are removed without a space in their place: "ab", a break and "cd" become
        // "ABCD".
        const QString u = t.toUpper().remove(QLatin1Char('\n'));
        if (u != t) {
            // Keeps the replacement from calling this handler again. setPlainText puts the cursor
            // at the start, hence the move to the end afterwards.
            const QSignalBlocker b(DBMemo1);
            DBMemo1->setPlainText(u);
            DBMemo1->moveCursor(QTextCursor::End);
        }
    });
}

void TfrmNfeFinanceiroEntradaCP::historicoEscolhido()
{
    const std::optional<int> h = escolhido(dblckHistPadrao);
    // Choosing the current history again leaves alone an observation the user has changed by hand.
    if (h == f_.COD_HIST_PADRAO)
        return;
    // Stored at once, since this is the value the next choice is compared with.
    f_.COD_HIST_PADRAO = h;
    QString obs;
    if (h) {
        db::Dataset &ds = pagar_.adodtsHistPadrao;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(QStringLiteral("COD_HIST")).AsInteger() == *h)
                obs = ds.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    }
    // Replaces the whole observation with the history's description; the blank entry empties it.
    // The text passes through the textChanged handler and so ends up in upper case.
    DBMemo1->setPlainText(obs.left(200));
}

// Reading one of the three account boxes is enough, as they are kept on the same code. Blank
// choices are stored as nullopt, and an observation over 200 characters is cut.
void TfrmNfeFinanceiroEntradaCP::gravaTitulo()
{
    f_.COD_HIST_PADRAO = escolhido(dblckHistPadrao);
    f_.CONTA_RESULTADO_RED = escolhido(dblckContaResultado);
    f_.COD_CUSTOS = escolhido(dblckCentroCusto);
    f_.OBS = DBMemo1->toPlainText().left(200);
}

void TfrmNfeFinanceiroEntradaCP::acrescentaParcela()
{
    ParcelaNProc p;
    // The number comes from a counter in the receipt, which outlives this window: with ParcProxima
    // at 4 the instalment gets 4 and the counter moves to 5.
    p.PARCELA = r_.ParcProxima++;
    f_.parcelas.append(p);
}

void TfrmNfeFinanceiroEntradaCP::aposExcluir() { --r_.ParcProxima; }

bool TfrmNfeFinanceiroEntradaCP::podeFechar()
{
    // Comes first because the checks below read f_, not the boxes. The title stays written there
    // even when closing is then refused.
    gravaTitulo();
    // A cost centre is demanded only when the parameter is exactly "S"; the result account below
    // follows the same rule. The first check that fails shows its message and ends the attempt.
    if (pagar_.Parametro(QStringLiteral("OBG_CENTRO_CUSTO")) == QLatin1String("S") &&
        !f_.COD_CUSTOS) {
        MensagemSistema(QStringLiteral("Informe o Centro de Custo!"), I);
        dblckCentroCusto->setFocus();
        return false;
    }
    if (pagar_.Parametro(QStringLiteral("OBRIGA_CONTA_RESULTADO")) == QLatin1String("S") &&
        !f_.CONTA_RESULTADO_RED) {
        MensagemSistema(QStringLiteral("Informe a Conta de Resultado!"), I);
        dblckContaResultado->setFocus();
        return false;
    }
    if (!TfrmNfeFinanceiroEntrada::podeFechar())
        return false;
    // The answer covers the whole list and names no row, so the focus goes to the grid.
    if (!VencimentosValidos(f_.parcelas, hoje)) {
        MensagemSistema(msgVencimentoAnterior(), I);
        grdParcelasERP->setFocus();
        return false;
    }
    return true;
}

void MostraFinanceiroEntrada(NFeEntrada &recebimento, FinanceiroNProc &financeiro,
                             QWidget *parent)
{
    // Anything other than exactly "P", an empty type included, opens the plain window. The result
    // of exec is not needed, as the edits are already in financeiro.
    if (financeiro.FINANC_TIPO == QLatin1String("P")) {
        TfrmNfeFinanceiroEntradaCP w(recebimento, financeiro, parent);
        w.exec();
    } else {
        TfrmNfeFinanceiroEntrada w(recebimento, financeiro, parent);
        w.exec();
    }
}

} // namespace tarvo::receipt
