/*
 * Runs the dialog that puts a title on a collection route or changes the note of one already
 * there; whether item_ holds a title decides which. The key typed in the fields goes through
 * edtSerieExit, which checks it, may swap an order for its invoice, and fills in the client's
 * data. btnAdicionarClick then adds the title and clears the form for the next, or hands over to
 * GravarDadosItens, which saves the note and closes. After each write the consultaItens_ callback
 * lets the opener reload its list. An event filter on the child widgets controls which keys reach
 * the key fields.
 */
#include "collection/ui/frm_roma_cob_ite.h"

#include "collection/ui/campos_roma_cob.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/titulos_abertos_cliente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;
using receivables::TituloRomaneio;

QString TfrmRomaCobIte::Caption()
{
    return u":: Itens ::"_s;
}

// An empty item means adding, a filled one means altering that title. The database is held by
// reference and must outlive the dialog; the callback may be empty and is tested before each call.
TfrmRomaCobIte::TfrmRomaCobIte(db::Database &db, int romId, std::optional<TituloRomaneio> item,
                               std::function<void(int)> consultaItens, QWidget *parent)
    : QDialog(parent), db_(db), romId_(romId), item_(std::move(item)),
      consultaItens_(std::move(consultaItens))
{
    setObjectName(u"frmRomaCobIte"_s);
    setWindowTitle(Caption());
    const CamposTituloRomaCob campos = criaCamposTituloRomaCob(this);
    cbbFilial = campos.cbbFilial;
    cbbTipo = campos.cbbTipo;
    edtNumPed = campos.edtNumPed;
    edtPar = campos.edtPar;
    edtSerie = campos.edtSerie;
    edtCli = campos.edtCli;
    edtBairro = caixaRomaCob(u"edtBairro"_s, this, true);
    edtCidade = caixaRomaCob(u"edtCidade"_s, this, true);
    edtItinerario = caixaRomaCob(u"edtItinerario"_s, this, true);
    cbbTipoItem = new QComboBox(this);
    cbbTipoItem->setObjectName(u"cbbTipoItem"_s);
    cbbTipoItem->addItem(u"Receber"_s);
    edtObs = caixaRomaCob(u"edtObs"_s, this);
    edtObs->setMaxLength(50);
    btnTitulosAbertos = botaoRomaCob(u"btnTitulosAbertos"_s, u"Títulos Abertos do Cliente"_s, this);
    btnAdicionar = botaoRomaCob(u"btnAdicionar"_s, u"Adicionar"_s, this);
    btnAjuda = botaoRomaCob(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnFechar = botaoRomaCob(u"btnFechar"_s, u"&Fechar"_s, this);

    auto *chave = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> topo{{u"Filial"_s, cbbFilial},
                                                    {u"Tipo"_s, cbbTipo},
                                                    {u"Documento"_s, edtNumPed},
                                                    {u"Par."_s, edtPar},
                                                    {u"Série"_s, edtSerie}};
    for (qsizetype i = 0; i < topo.size(); ++i) {
        chave->addWidget(new QLabel(topo[i].first, this), 0, int(i));
        chave->addWidget(topo[i].second, 1, int(i));
    }
    // The five key fields use columns 0 to 4; the empty column 5 takes the spare width and keeps
    // them together on the left.
    chave->setColumnStretch(5, 1);
    auto *dados = new QFormLayout;
    dados->addRow(u"Cliente"_s, edtCli);
    dados->addRow(u"Bairro"_s, edtBairro);
    dados->addRow(u"Cidade"_s, edtCidade);
    dados->addRow(u"Itinerário"_s, edtItinerario);
    dados->addRow(u"Tipo"_s, cbbTipoItem);
    dados->addRow(u"Observação"_s, edtObs);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnTitulosAbertos);
    botoes->addStretch();
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(chave);
    layout->addLayout(dados);
    layout->addStretch(1);
    layout->addLayout(botoes);
    resize(660, 360);

    // The lookup starts when the series field is left. The event filter turns Return into a focus
    // change, so Return there triggers it as well.
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtSerieExit(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnTitulosAbertos, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { AbreTitulosAbertosCliente(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    // activated is sent for a choice made by the user, not for setCurrentIndex, so code that
    // changes the type itself has to call serieDoTipo.
    connect(cbbTipo, &QComboBox::activated, this, [this] { serieDoTipo(); });
    connect(cbbFilial, &QComboBox::activated, this, [this] { serieDoTipo(); });
    // textEdited is not sent by setText, so this does not recurse; the cursor is put back because
    // setText moves it to the end.
    connect(edtObs, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = edtObs->cursorPosition();
        edtObs->setText(t.toUpper());
        edtObs->setCursorPosition(pos);
    });
    // Must stay after the widgets are created: findChildren sees just those that exist at this
    // moment.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmRomaCobIte::~TfrmRomaCobIte()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Prepares the form once, on the first show. The combos are filled first because both the item's
// key and the default series depend on their contents.
void TfrmRomaCobIte::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    preencheFiliaisETipos(db_, cbbFilial, cbbTipo);
    if (item_) {
        btnTitulosAbertos->hide();
        mostraTitulo(*item_);
        // mostraTitulo leaves the instalment alone, so it is set here, before edtSerieExit reads
        // it.
        edtPar->setText(QString::number(item_->parcela));
        // The key identifies the row to be changed, so while altering only the note is meant to be
        // edited.
        for (QWidget *w : {static_cast<QWidget *>(cbbFilial), static_cast<QWidget *>(cbbTipo),
                           static_cast<QWidget *>(edtNumPed), static_cast<QWidget *>(edtPar),
                           static_cast<QWidget *>(edtSerie)})
            w->setEnabled(false);
        // Fills in the client's data and the stored note by the same path as a typed title.
        edtSerieExit();
        edtObs->setFocus();
    } else {
        LimparCamposItnes();
        edtNumPed->setFocus();
    }
}

int TfrmRomaCobIte::IndiceFilial(int codigo) const
{
    return indiceFilialRomaCob(cbbFilial, codigo);
}

int TfrmRomaCobIte::IndiceTipoDocto(const QString &tipo) const
{
    return indiceTipoDoctoRomaCob(cbbTipo, tipo);
}

void TfrmRomaCobIte::serieDoTipo()
{
    edtSerie->setText(serieDoTipoRomaCob(db_, cbbFilial, cbbTipo));
}

// Builds the title's key from the fields. The branch code is taken from the first three characters
// of the combo text: "001..." gives 1 and "12 ..." gives 12. Text that is not a number gives 0, so
// callers check the fields first.
TituloRomaneio TfrmRomaCobIte::titulo() const
{
    return {cbbFilial->currentText().left(3).trimmed().toInt(), cbbTipo->currentText().trimmed(),
            edtNumPed->text().trimmed().toInt(), edtSerie->text().trimmed(),
            edtPar->text().trimmed().toInt()};
}

// Puts a key on the screen except for the instalment, which callers handle. Signals from both
// combos are blocked meanwhile, and the series given is shown as it is, not derived from the type.
void TfrmRomaCobIte::mostraTitulo(const TituloRomaneio &t)
{
    const QSignalBlocker filial(cbbFilial), tipo(cbbTipo);
    cbbFilial->setCurrentIndex(IndiceFilial(t.filial));
    cbbTipo->setCurrentIndex(IndiceTipoDocto(t.tipo));
    edtNumPed->setText(QString::number(t.numero));
    edtSerie->setText(t.serie);
}

// Keeps the branch and the type, so several titles of the same kind can be entered in a row. The
// instalment returns to 1 and the series is worked out again from the two combos.
void TfrmRomaCobIte::LimparCamposItnes()
{
    for (QLineEdit *e : {edtNumPed, edtCli, edtBairro, edtCidade, edtItinerario, edtObs})
        e->clear();
    cbbTipoItem->setCurrentIndex(0);
    edtPar->setText(u"1"_s);
    serieDoTipo();
}

// Checks the typed title and shows its client. It stops at the first problem, with the focus on
// the field to correct, and goes round again only when an order has been replaced by its invoice,
// so that the invoice passes the same checks.
void TfrmRomaCobIte::edtSerieExit()
{
    const int company = db::currentCompany();
    for (;;) {
        if (cbbFilial->currentText().trimmed().isEmpty()) {
            informaRomaCob(u"Informe a Filial"_s);
            cbbFilial->setFocus();
            cbbFilial->showPopup();
            return;
        }
        const QString tipo = cbbTipo->currentText().trimmed();
        // Type BO is accepted without a lookup, and an empty number just means that nothing has
        // been typed yet, so neither brings up a message.
        if (tipo == u"BO"_s || edtNumPed->text().trimmed().isEmpty())
            return;
        if (tipo.isEmpty()) {
            informaRomaCob(u"Informe o Tipo do Documento"_s);
            cbbTipo->setFocus();
            cbbTipo->showPopup();
            return;
        }
        const QString par = edtPar->text().trimmed();
        if (par.isEmpty() || par == u"0"_s) {
            informaRomaCob(u"Informe a Parcela"_s);
            edtPar->setFocus();
            return;
        }
        const TituloRomaneio t = titulo();
        // The question appears only for a settled instalment; answering no clears the number so
        // another can be typed.
        if (receivables::ParcelaLiquidada(db_, company, t) &&
            !ConfirmacaoSistema(u"Titulo já  baixado no contas a receber\nDeseja continuar?"_s,
                                u"S"_s)) {
            edtNumPed->clear();
            edtNumPed->setFocus();
            return;
        }
        const receivables::TituloComposicao c =
            receivables::ConsultaTituloComposicao(db_, company, t);
        // Operation P is refused before the invoice lookup, so such an order is not swapped for
        // its invoice.
        if (c.operacao == u"P"_s) {
            informaRomaCob(
                u"Não é permitido adicionar o Titulo ao romaneio, Titulo lançado como "
                "Previsão\nNo módulo contas a receber altere o tipo de operação do Titulo "
                "para Efetivo para adicionar o Titulo ao romaneio"_s);
            edtNumPed->clear();
            edtNumPed->setFocus();
            return;
        }
        receivables::NotaFiscalPedido nota;
        if (receivables::ObtemNotaFiscalPedido(db_, company, t.numero, t.tipo, nota)) {
            // The instalment is carried over: order 500, instalment 2, linked to invoice 1234
            // becomes NF 1234, still instalment 2, and the next pass reads that key from the
            // fields.
            mostraTitulo({nota.filial, u"NF"_s, nota.nf, nota.serie, t.parcela});
            informaRomaCob(u"Pedido vinculado à Nf: "_s + QString::number(nota.nf));
            continue;
        }
        // Tested after the invoice lookup, so an order that is not in receivables itself can still
        // be resolved through its invoice.
        if (!c.encontrado) {
            informaRomaCob(u"Título não cadastrado no contas a receber"_s);
            LimparCamposItnes();
            // While altering, the number field is disabled and could not take the focus.
            if (edtNumPed->isEnabled())
                edtNumPed->setFocus();
            return;
        }
        // Client code 0 has only a consumer name to show, so the address and the stored note are
        // not looked up.
        if (c.codCli == 0) {
            edtCli->setText(c.nomeConsumidor);
            return;
        }
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // Uses the same display preference as the route window, so a client has the same name in
        // the grid and here.
        const bool razao = receivables::TipoExibicaoUsuario(db_, company, user.userCode) == 1;
        edtCli->setText(razao ? c.razaoSocial : c.nomeFantasia);
        edtBairro->setText(c.bairro);
        edtCidade->setText(c.cidade);
        edtItinerario->setText(c.itinerario);
        edtObs->setText(receivables::ConsultarObsItem(db_, company, romId_, t));
        return;
    }
}

// Checks that type, number and instalment are filled in, in that order, and stops at the first one
// missing. The type is trimmed, so a blank entry in the combo counts as missing.
bool TfrmRomaCobIte::ConsistirDadosCompoItens()
{
    if (cbbTipo->currentText().trimmed().isEmpty()) {
        informaRomaCob(u"Informe o Tipo do Documento"_s);
        cbbTipo->setFocus();
        cbbTipo->showPopup();
        return false;
    }
    if (edtNumPed->text().trimmed().isEmpty()) {
        informaRomaCob(u"Informe o número do Documento"_s);
        edtNumPed->setFocus();
        return false;
    }
    if (edtPar->text().trimmed().isEmpty()) {
        informaRomaCob(u"Informe a parcela"_s);
        edtPar->setFocus();
        return false;
    }
    return true;
}

// Adds the title and leaves the dialog open for the next one, or saves the note when altering. A
// title that was not added also clears the form, but does not call for a reload.
void TfrmRomaCobIte::btnAdicionarClick()
{
    if (!ConsistirDadosCompoItens())
        return;
    if (item_) {
        GravarDadosItens();
        return;
    }
    if (!receivables::AdicionaItemRomaneioCobranca(db_, db::currentCompany(), romId_, titulo(),
                                                   edtObs->text())) {
        LimparCamposItnes();
        edtNumPed->setFocus();
        return;
    }
    if (consultaItens_)
        consultaItens_(romId_);
    LimparCamposItnes();
    edtNumPed->setFocus();
}

// Finds the row by the key in item_, not by the fields, and passes the note alone as the new
// value. item_ must be filled, which btnAdicionarClick has already tested.
void TfrmRomaCobIte::GravarDadosItens()
{
    receivables::AlteraItemRomaneioCobranca(db_, db::currentCompany(), romId_, *item_,
                                            edtObs->text());
    if (consultaItens_)
        consultaItens_(romId_);
    accept();
}

// Lets the user pick an open title instead of typing it, then checks it like a typed one. With
// nothing picked, the check runs on what the fields already hold.
void TfrmRomaCobIte::AbreTitulosAbertosCliente()
{
    if (const auto t = EscolheTituloAbertoRomaCob(this, 2)) {
        mostraTitulo(*t);
        edtPar->setText(QString::number(t->parcela));
    }
    edtSerieExit();
    btnAdicionar->setFocus();
}

// Handles keys before the child widgets see them; returning true swallows the key. Return moves to
// the next field even from a button, instead of pressing it, and Escape closes the dialog from any
// field.
bool TfrmRomaCobIte::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Upper case lets "n" and "p" work like "N" and "P".
    const QString t = key->text().toUpper();
    // Editing and moving keys must always get through. Keys that carry no text count too, which
    // also guarantees that t.at(0) below has a character to read.
    const bool edicao = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                        key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
                        key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete || t.isEmpty();
    if (watched == edtNumPed) {
        if (edicao)
            return false;
        // "N" and "P" pick the invoice and the order type by code.
        if (t == u"N"_s || t == u"P"_s) {
            cbbTipo->setCurrentIndex(IndiceTipoDocto(t == u"N"_s ? u"NF"_s : u"PD"_s));
            serieDoTipo();
            return true;
        }
        // Of the remaining keys, digits alone reach the number field.
        return !t.at(0).isDigit();
    }
    if (watched == edtPar)
        return !edicao && !t.at(0).isDigit();
    // The series can be typed for type NF alone. With PD chosen a letter is swallowed, while
    // Backspace or an arrow still passes.
    if (watched == edtSerie)
        return !edicao && cbbTipo->currentText().trimmed() != u"NF"_s;
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::collection
