/*
 * Enters documents one after another into the romaneio given by romId_. The first show fills the
 * branch and type lists, and a change of either resets the series. Leaving the series box runs
 * ConfereDocumento, which shows the document's customer and route and swaps an invoiced order for
 * its invoice. The open-titles window can fill the same boxes, and its result goes through the
 * same check. btnAdicionarClick validates and stores the item, moves sequencia_ on, tells the
 * caller through atualizaItens_ and clears the boxes for the next document.
 */
#include "sales/ui/frm_rec_roma_itens.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nfe_step_check.h"
#include "logistics/evento_romaneio.h"
#include "logistics/inclusao_item_romaneio.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QLineEdit *caixa(const QString &nome, QWidget *parent, bool somenteLeitura = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

void informa(const QString &mensagem)
{
    MensagemSistema(mensagem, u"I"_s);
}

} // namespace

TfrmRecRomaItens::TfrmRecRomaItens(db::Database &db, int romId, int &sequencia,
                                   std::function<void(const QString &)> atualizaItens,
                                   QWidget *parent)
    : QDialog(parent), db_(db), romId_(romId), sequencia_(sequencia),
      atualizaItens_(std::move(atualizaItens))
{
    setObjectName(u"frmRecRomaItens"_s);
    setWindowTitle(u":: Itens :: "_s);

    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(u"cbbTipo"_s);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    edtDocumento = caixa(u"edtDocumento"_s, this);
    edtDocumento->setMaximumWidth(140);
    edtSerie = caixa(u"edtSerie"_s, this);
    edtSerie->setMaximumWidth(60);
    edtCliente = caixa(u"edtCliente"_s, this, true);
    edtBairro = caixa(u"edtBairro"_s, this, true);
    edtCidade = caixa(u"edtCidade"_s, this, true);
    edtItinerario = caixa(u"edtItinerario"_s, this, true);
    edtTipoMovto = caixa(u"edtTipoMovto"_s, this, true);
    edtObs = caixa(u"edtObs"_s, this);
    // setText moves the cursor to the end, so its position is put back: an "x" typed between A and
    // B gives AXB with the cursor still after the X. setText does not emit textEdited, so the
    // handler does not call itself.
    connect(edtObs, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtObs->cursorPosition();
        edtObs->setText(t.toUpper());
        edtObs->setCursorPosition(pos);
    });
    connect(edtSerie, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtSerie->cursorPosition();
        edtSerie->setText(t.toUpper());
        edtSerie->setCursorPosition(pos);
    });

    auto *tipos = new QGroupBox(u"Tipo"_s, this);
    tipos->setObjectName(u"rgTipo"_s);
    auto *tiposLayout = new QHBoxLayout(tipos);
    rgTipo = new QButtonGroup(this);
    const QStringList rotulos{u"Entregar"_s, u"Receber"_s, u"Entregar/Receber"_s,
                              u"Simples Remessa"_s};
    // The index becomes the button's id, and btnAdicionarClick stores that id as the item's tipo:
    // Receber is "1", Simples Remessa is "3". Reordering the labels would change the stored
    // values.
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *b = new QRadioButton(rotulos[i], tipos);
        rgTipo->addButton(b, i);
        tiposLayout->addWidget(b);
    }
    rgTipo->button(0)->setChecked(true);

    btnAdicionar = new QPushButton(u"Adicionar"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnAdicionar->setAutoDefault(false);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnAjuda->setAutoDefault(false);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    btnTitulosAbertos = new QPushButton(u"Títulos Abertos do Cliente"_s, this);
    btnTitulosAbertos->setObjectName(u"btnTitulosAbertos"_s);
    btnTitulosAbertos->setAutoDefault(false);

    auto *documento = new QGridLayout;
    documento->addWidget(new QLabel(u"Tipo"_s, this), 0, 0);
    documento->addWidget(new QLabel(u"Filial"_s, this), 0, 1);
    documento->addWidget(new QLabel(u"Documento"_s, this), 0, 2);
    documento->addWidget(new QLabel(u"Série"_s, this), 0, 3);
    documento->addWidget(cbbTipo, 1, 0);
    documento->addWidget(cbbFilial, 1, 1);
    documento->addWidget(edtDocumento, 1, 2);
    documento->addWidget(edtSerie, 1, 3);
    documento->setColumnStretch(4, 1);
    auto *dados = new QFormLayout;
    dados->addRow(u"Cliente"_s, edtCliente);
    dados->addRow(u"Bairro"_s, edtBairro);
    dados->addRow(u"Cidade"_s, edtCidade);
    dados->addRow(u"Itinerário"_s, edtItinerario);
    dados->addRow(u"Tipo de Movimento"_s, edtTipoMovto);
    dados->addRow(u"Observação"_s, edtObs);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnTitulosAbertos);
    botoes->addStretch();
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(documento);
    layout->addLayout(dados);
    layout->addWidget(tipos);
    layout->addStretch(1);
    layout->addLayout(botoes);
    resize(640, 380);

    edtDocumento->installEventFilter(this);
    cbbTipo->installEventFilter(this);
    // currentTextChanged is also emitted when code changes the choice, so a setCurrentIndex that
    // changes the text rewrites the series unless the combo's signals are blocked.
    connect(cbbTipo, &QComboBox::currentTextChanged, this, [this] { serieDoTipo(); });
    connect(cbbFilial, &QComboBox::currentTextChanged, this, [this] { serieDoTipo(); });
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ConfereDocumento(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // F1 and "Ajuda" open the routine's help, as every routine window does.
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    connect(btnTitulosAbertos, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConsultaTitulosAbertosCliente(); }); });
}

TfrmRecRomaItens::~TfrmRecRomaItens()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Takes over the title chosen in the open-titles form and checks the document now in the boxes.
// The check also runs when the form is not registered or nothing was chosen.
void TfrmRecRomaItens::ConsultaTitulosAbertosCliente()
{
    const QString classe = u"TfrmTitulo_Aberto_Cliente"_s;
    // The form comes from the registry by class name, so this code does not depend on its class.
    // QPointer turns null if the form is deleted while it is shown, which the test after
    // ExibeFormModal relies on.
    QPointer<QWidget> titulos = isFormClassRegistered(classe) ? CriaFormPorNome(classe) : nullptr;
    if (!titulos) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
    } else {
        titulos->setProperty("Tag", 1);
        // setParent resets the window flags unless they are passed again; without a window type
        // such as Qt::Dialog the form would be embedded in this window as a child.
        titulos->setParent(this, titulos->windowFlags() | Qt::Dialog);
        ui::ExibeFormModal(titulos);
        if (titulos) {
            RecebeTituloAberto(
                titulos->property("Resultado").value<receivables::ResultadoTitulosAbertos>());
            delete titulos.data();
        }
    }
    ConfereDocumento();
    btnAdicionar->setFocus();
}

void TfrmRecRomaItens::RecebeTituloAberto(const receivables::ResultadoTitulosAbertos &resultado)
{
    if (!resultado.titulo)
        return;
    const receivables::ParcelaAberta &t = *resultado.titulo;
    edtDocumento->setText(QString::number(t.titulo));
    edtSerie->setText(t.serie.trimmed());
    // Set as positions, not chosen: the branch's invoice series must not replace the title's.
    const QSignalBlocker filial(cbbFilial), tipoDocto(cbbTipo);
    cbbFilial->setCurrentIndex(IndiceFilial(t.codFil));
    cbbTipo->setCurrentIndex(IndiceTipoDocto(t.tipo.trimmed()));
}

int TfrmRecRomaItens::IndiceTipoDocto(const QString &tipo) const
{
    for (int i = 0; i < cbbTipo->count(); ++i)
        if (cbbTipo->itemText(i).trimmed() == tipo.trimmed())
            return i;
    return 0;
}

// The code is read from the first three characters of the entry: "012 CENTRO" gives 12. A code not
// in the list gives 0, the first entry, unlike selecionaFilial, which then leaves the choice
// alone.
int TfrmRecRomaItens::IndiceFilial(int codigo) const
{
    // By code in the dialog's own list: the user's branches may be fewer than the company's.
    for (int i = 0; i < cbbFilial->count(); ++i)
        if (cbbFilial->itemText(i).left(3).trimmed().toInt() == codigo)
            return i;
    return 0;
}

void TfrmRecRomaItens::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!preenchido_) {
        // Refilling at a later activation would undo a branch, type and series set meanwhile.
        preenchido_ = true;
        const int company = db::currentCompany();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        PreencheComboFiliais(db_, app::lookupScope(db_, company, user.userCode), false, cbbFilial);
        if (cbbFilial->count() > 0)
            cbbFilial->setCurrentIndex(0);
        // Receives the position to preselect from CarregaTiposDocumento; if it stays at -1, no
        // type is selected and ConfereDocumento asks for one.
        int quinto = -1;
        cbbTipo->clear();
        cbbTipo->addItems(logistics::CarregaTiposDocumento(db_, company, &quinto));
        cbbTipo->setCurrentIndex(quinto);
        // Called directly because the combos' signals do not fire when the text has not changed,
        // and the series must match the final branch and type.
        serieDoTipo();
        if (sequencia_ == 0)
            sequencia_ = 1;
    }
    edtDocumento->setFocus();
}

// Keyboard handling for the document box and the type list, the two widgets it is installed on.
// Returning true swallows the key; false lets the widget have it.
bool TfrmRecRomaItens::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString t = key->text().toUpper();
    const auto escolheTipo = [this](const QString &tipo) {
        const int i = cbbTipo->findText(tipo);
        if (i >= 0)
            cbbTipo->setCurrentIndex(i);
    };
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (watched == edtDocumento) {
        // Editing and movement keys pass first: Backspace and Tab carry a control character as
        // text and would fail the digit test below. Keys without text, such as F1, pass too.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
            key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete || t.isEmpty())
            return false;
        // N and P switch the type without leaving the number box: N selects NF, P selects PD, in
        // either letter case since t is in capitals. The letter itself is not typed.
        if (t == u"N"_s || t == u"P"_s) {
            escolheTipo(t == u"N"_s ? u"NF"_s : u"PD"_s);
            return true;
        }
        // A digit goes on to the box and a letter stops here: "7" gives false, "A" gives true.
        return !t.at(0).isDigit();
    }
    // Other keys with text are swallowed too, so typing cannot select an entry by its first
    // letter. Arrow keys have no text and still move through the list.
    if (watched == cbbTipo && !t.isEmpty() && key->key() != Qt::Key_Tab) {
        if (t == u"N"_s || t == u"P"_s)
            escolheTipo(t == u"N"_s ? u"NF"_s : u"PD"_s);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmRecRomaItens::filialAtual() const
{
    return cbbFilial->currentText().left(3).trimmed().toInt();
}

// Chooses the branch by code and changes nothing when it is not listed. A change emits
// currentTextChanged and so resets the series.
void TfrmRecRomaItens::selecionaFilial(int codigo)
{
    for (int i = 0; i < cbbFilial->count(); ++i)
        if (cbbFilial->itemText(i).left(3).trimmed().toInt() == codigo) {
            cbbFilial->setCurrentIndex(i);
            return;
        }
}

// NF takes the branch's invoice series, which the user may change. Other types get "0" and a
// locked box; the "0" also passes the empty-series test in ConfereDocumento. A series typed before
// is overwritten.
void TfrmRecRomaItens::serieDoTipo()
{
    const bool nf = cbbTipo->currentText().trimmed() == u"NF"_s;
    edtSerie->setReadOnly(!nf);
    edtSerie->setText(nf ? invoicing::RetornaSerieNFFilial(db_, db::currentCompany(), filialAtual())
                         : u"0"_s);
}

// Branch and type stay as chosen for the next document. The series is not cleared but set again by
// serieDoTipo, so an NF returns to its branch's series.
void TfrmRecRomaItens::LimpaCampos()
{
    for (QLineEdit *e : {edtDocumento, edtCliente, edtBairro, edtCidade, edtItinerario, edtObs,
                         edtTipoMovto})
        e->clear();
    rgTipo->button(0)->setChecked(true);
    serieDoTipo();
}

// Checks the boxes in order and shows the document's data. The loop runs a second time after an
// order was replaced by its invoice; the type is then no longer PD, so that step cannot repeat.
void TfrmRecRomaItens::ConfereDocumento()
{
    const int company = db::currentCompany();
    for (;;) {
        if (cbbFilial->currentText().trimmed().isEmpty()) {
            informa(u"Informe a Filial"_s);
            cbbFilial->setFocus();
            cbbFilial->showPopup();
            return;
        }
        const QString tipo = cbbTipo->currentText().trimmed();
        if (tipo == u"BO"_s || edtDocumento->text().trimmed().isEmpty())
            return;
        if (tipo.isEmpty()) {
            informa(u"Informe o Tipo do Documento"_s);
            cbbTipo->setFocus();
            cbbTipo->showPopup();
            return;
        }
        if (edtSerie->text().trimmed().isEmpty()) {
            informa(u"Informe a Série"_s);
            edtSerie->setFocus();
            return;
        }
        const int numero = edtDocumento->text().trimmed().toInt();
        logistics::NotaFiscalPedido nota;
        // Order 500 invoiced as 8123 turns the boxes into NF 8123, and the next pass looks that
        // invoice up.
        if (tipo == u"PD"_s && logistics::ObtemNotaFiscalPedido(db_, company, numero, tipo, nota)) {
            // The invoiced order is entered as its invoice, its branch chosen by code.
            cbbTipo->setCurrentIndex(cbbTipo->findText(u"NF"_s));
            selecionaFilial(nota.filial);
            edtDocumento->setText(QString::number(nota.nf));
            // Set after type and branch, because changing either of them rewrites the series.
            edtSerie->setText(nota.serie.trimmed());
            informa(u"Pedido vinculado à Nf: "_s + QString::number(nota.nf));
            continue;
        }
        const logistics::DocumentoRecRomaneio d = logistics::ConsultaDocumentoRecRomaneio(
            db_, company, tipo, numero, filialAtual(), edtSerie->text());
        if (!d.encontrado) {
            if (!d.mensagem.isEmpty()) {
                informa(d.mensagem);
                LimpaCampos();
                edtDocumento->setFocus();
            }
            return;
        }
        edtCliente->setText(d.nomeFantasia);
        edtBairro->setText(d.bairro);
        edtCidade->setText(d.cidade);
        edtItinerario->setText(d.itinerario);
        edtTipoMovto->setText(
            logistics::ObtemTipoVendaDocumento(db_, company, numero, filialAtual(), tipo));
        return;
    }
}

void TfrmRecRomaItens::btnAdicionarClick()
{
    const QString tipo = cbbTipo->currentText().trimmed();
    const QString recusa =
        logistics::ConfereItemRomaneio(tipo, edtDocumento->text(), edtSerie->text());
    if (!recusa.isEmpty()) {
        informa(recusa);
        // The focus goes to the first blank field in the order type, number, series; the series
        // box is also the fallback for any other refusal.
        if (tipo.isEmpty()) {
            cbbTipo->setFocus();
            cbbTipo->showPopup();
        } else if (edtDocumento->text().trimmed().isEmpty()) {
            edtDocumento->setFocus();
        } else {
            edtSerie->setFocus();
        }
        return;
    }
    logistics::ItemRecRomaneio item;
    item.romId = romId_;
    item.codEmp = db::currentCompany();
    item.codFil = filialAtual();
    item.codPed = edtDocumento->text().trimmed().toInt();
    item.tipo = QString::number(rgTipo->checkedId());
    item.tipoDocto = tipo;
    item.serie = edtSerie->text();
    item.obs = edtObs->text();
    // Three outcomes: a refusal text, no sequence number for a duplicate document, or the number
    // given to the new item.
    const logistics::InclusaoItemRomaneio r = logistics::IncluiItemRomaneio(db_, item);
    if (!r.recusa.isEmpty()) {
        informa(r.recusa);
    } else if (!r.seq) {
        informa(u"Não é permitido duplicar o documento"_s);
    } else {
        // The next number follows the stored one: an item stored as 4 leaves 5.
        sequencia_ = *r.seq + 1;
        if (atualizaItens_)
            atualizaItens_(QString::number(romId_));
    }
    // Runs after all three outcomes, so a refused or duplicate document is cleared as well.
    LimpaCampos();
    edtDocumento->setFocus();
}

} // namespace tarvo::sales
