/*
 * Keeps one vehicle event posting on screen and moves it between three modes: browsing, inserting
 * and altering. defineModo enables the actions that fit the mode, and the handlers test modo_
 * again where it matters. A posting comes in through the search or starts empty with a suggested
 * code, and leaves through actSalvarExecute, which has the typed data checked before it is
 * written. codLanc_ is the code of the stored posting on screen, 0 when there is none, and
 * altering, deleting and cancelling depend on it. The event list follows the branch, so it is
 * loaded after a branch is chosen.
 */
#include "logistics/ui/frm_roma_lanc_eveto_veiculo.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/lancamento_evento.h"
#include "logistics/ui/frm_pesq_lanc_eveto_veic.h"
#include "logistics/ui/frm_pesq_veic.h"
#include "logistics/ui/listas_logistica.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Shows the text of each pair and keeps its value as item data, which is what currentData and
// findData work with later. A combo box selects its first item by itself when it is filled from
// empty, so the index goes back to -1 to leave the choice open.
void enche(QComboBox *combo, const ItensLista &itens)
{
    combo->clear();
    for (const auto &[valor, textoItem] : itens)
        combo->addItem(textoItem, valor);
    combo->setCurrentIndex(-1);
}

} // namespace

TfrmRomaLancEvetoVeiculo::TfrmRomaLancEvetoVeiculo(QWidget *parent)
    : TfrmRomaLancEvetoVeiculo(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The form keeps only a reference to db, so the connection must outlive it. The order matters:
// montaCampos needs the layout, the lists need the combo boxes, and defineModo touches both the
// actions and the fields.
TfrmRomaLancEvetoVeiculo::TfrmRomaLancEvetoVeiculo(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmRomaLancEvetoVeiculo"_s);
    setWindowTitle(u":: Lançamento de Eventos dos Veículos ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tlbPrincipal"_s);
    // Ties a toolbar action to a member function, so that button and shortcut run the same
    // handler, inside ui::guarded.
    const auto acao = [this, barra](const char *nome, const QString &texto, const char *tecla,
                                    void (TfrmRomaLancEvetoVeiculo::*handler)()) {
        auto *a = barra->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(QKeySequence(QLatin1String(tecla)));
        connect(a, &QAction::triggered, this, [this, handler] { ui::guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    actNovo = acao("actNovo", u"Novo"_s, "Ctrl+N", &TfrmRomaLancEvetoVeiculo::actNovoExecute);
    actAlterar = acao("actAlterar", u"Alterar"_s, "Ctrl+A",
                      &TfrmRomaLancEvetoVeiculo::actAlterarExecute);
    actSalvar = acao("actSalvar", u"Salvar"_s, "Ctrl+S", &TfrmRomaLancEvetoVeiculo::actSalvarExecute);
    actCancelar = acao("actCancelar", u"Cancelar"_s, "Ctrl+C",
                       &TfrmRomaLancEvetoVeiculo::actCancelarExecute);
    actExcluir = acao("actExcluir", u"Excluir"_s, "Ctrl+E",
                      &TfrmRomaLancEvetoVeiculo::actExcluirExecute);
    actPesquisar = acao("actPesquisar", u"Pesquisar"_s, "Ctrl+P",
                        &TfrmRomaLancEvetoVeiculo::actPesquisarExecute);
    layout->addWidget(barra);
    montaCampos();
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    const int emp = db::currentCompany();
    enche(cbxFilial, ListaFiliais(db_, emp));
    // Value 7 with the text "7-Loja A-B" becomes "007-Loja A-B": section from index 1 keeps all
    // that follows the first hyphen, further hyphens included.
    for (int i = 0; i < cbxFilial->count(); ++i)
        // The branch shows as its code in three digits, a hyphen and its name.
        cbxFilial->setItemText(i, u"%1-%2"_s.arg(cbxFilial->itemData(i).toInt(), 3, 10, QLatin1Char('0'))
                                      .arg(cbxFilial->itemText(i).section(u'-', 1)));
    // A branch has to be current before carregaEventos below, which passes filial() to the event
    // query.
    if (cbxFilial->count() > 0)
        cbxFilial->setCurrentIndex(0);
    enche(cbxMotorista, ListaMotoristas(db_, emp));
    carregaEventos();
    defineModo(Modo::Navegando);
}

// Must run after the toolbar is in the layout and before the close button is, since the form is
// appended at the end of the window's QVBoxLayout and so lands between the two.
void TfrmRomaLancEvetoVeiculo::montaCampos()
{
    auto *form = new QFormLayout;
    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(u"edtCodigo"_s);
    edtCodigo->setReadOnly(true);
    form->addRow(u"Código"_s, edtCodigo);
    cbxFilial = new QComboBox(this);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(240);
    form->addRow(u"Filial"_s, cbxFilial);
    auto *veiculo = new QHBoxLayout;
    edtCodVei = new QLineEdit(this);
    edtCodVei->setObjectName(u"edtCodVei"_s);
    edtCodVei->setMaximumWidth(90);
    edtModelo = new QLineEdit(this);
    edtModelo->setObjectName(u"edtModelo"_s);
    edtModelo->setReadOnly(true);
    edtModelo->setMinimumWidth(200);
    btnPesqVeic = new QPushButton(u"..."_s, this);
    btnPesqVeic->setObjectName(u"btnPesqVeic"_s);
    btnPesqVeic->setToolTip(u"Pesquisar Alt + P"_s);
    btnPesqVeic->setShortcut(QKeySequence(u"Alt+P"_s));
    veiculo->addWidget(edtCodVei);
    veiculo->addWidget(edtModelo);
    veiculo->addWidget(btnPesqVeic);
    form->addRow(u"Veículo"_s, veiculo);
    cbxMotorista = new QComboBox(this);
    cbxMotorista->setObjectName(u"cbxMotorista"_s);
    cbxMotorista->setMinimumWidth(240);
    form->addRow(u"Motorista"_s, cbxMotorista);
    cbxEvento = new QComboBox(this);
    cbxEvento->setObjectName(u"cbxEvento"_s);
    cbxEvento->setMinimumWidth(240);
    form->addRow(u"Evento"_s, cbxEvento);
    edtKm = new QLineEdit(this);
    edtKm->setObjectName(u"edtKm"_s);
    edtKm->setAlignment(Qt::AlignRight);
    form->addRow(u"Kilometragem"_s, edtKm);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(u"edtValor"_s);
    edtValor->setAlignment(Qt::AlignRight);
    form->addRow(u"Valor"_s, edtValor);
    edtObs = new QLineEdit(this);
    edtObs->setObjectName(u"edtObs"_s);
    edtObs->setMaxLength(50);
    edtObs->setMinimumWidth(300);
    form->addRow(u"Observação"_s, edtObs);
    edtDataHora = new QLineEdit(this);
    edtDataHora->setObjectName(u"edtDataHora"_s);
    // With a mask, text() drops the blanks but keeps the separators: an untouched field gives "//
    // :", not an empty string.
    edtDataHora->setInputMask(u"99/99/99 99:99;_"_s);
    form->addRow(u"Data Hora"_s, edtDataHora);
    static_cast<QVBoxLayout *>(layout())->addLayout(form);
    edtCodVei->installEventFilter(this);
    // activated fires only when the user picks an item, so filling the combo box or setting its
    // index in code does not run cbxFilialChange.
    connect(cbxFilial, &QComboBox::activated, this, [this] { ui::guarded([this] { cbxFilialChange(); }); });
    connect(btnPesqVeic, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            TfrmPesqVeic pesquisa(db_, this);
            pesquisa.exec();
            // The picked vehicle takes the same path as a typed code, so model and driver are
            // filled in one place only. Nothing changes when no vehicle was picked.
            if (const auto &v = pesquisa.escolhido()) {
                edtCodVei->setText(QString::number(v->codVei));
                edtCodVeiExit();
            }
        });
    });
}

// Returns 0 when no branch is selected, and callers test for that value.
int TfrmRomaLancEvetoVeiculo::filial() const
{
    return cbxFilial->currentIndex() < 0 ? 0 : cbxFilial->currentData().toInt();
}

void TfrmRomaLancEvetoVeiculo::carregaEventos()
{
    enche(cbxEvento, ListaEventos(db_, db::currentCompany(), filial()));
}

// The single place that enables and disables controls by mode. The branch is locked only while
// altering, since a stored posting stays in its branch; while inserting it may change, and
// cbxFilialChange then starts the posting again.
void TfrmRomaLancEvetoVeiculo::defineModo(Modo modo)
{
    modo_ = modo;
    const bool navegando = modo == Modo::Navegando;
    for (QAction *a : {actNovo, actAlterar, actExcluir})
        a->setEnabled(navegando);
    for (QAction *a : {actSalvar, actCancelar})
        a->setEnabled(!navegando);
    btnPesqVeic->setEnabled(!navegando);
    edtCodVei->setEnabled(!navegando);
    cbxFilial->setEnabled(modo != Modo::Alterando);
}

// Also forgets the posting shown by setting codLanc_ to 0, after which altering and deleting do
// nothing. Branch and mode stay as they are.
void TfrmRomaLancEvetoVeiculo::limpaCampos()
{
    for (QLineEdit *e : {edtCodigo, edtCodVei, edtModelo, edtKm, edtValor, edtObs, edtDataHora})
        e->clear();
    cbxMotorista->setCurrentIndex(-1);
    cbxEvento->setCurrentIndex(-1);
    codLanc_ = 0;
}

// The event is only observed here: it still goes on to the line edit, which needs its own
// focus-out handling.
bool TfrmRomaLancEvetoVeiculo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodVei && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtCodVeiExit(); });
    return QWidget::eventFilter(watched, event);
}

void TfrmRomaLancEvetoVeiculo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmRomaLancEvetoVeiculo::edtCodVeiExit()
{
    const QString codigo = edtCodVei->text().trimmed();
    if (codigo.isEmpty())
        return;
    // Text that is not a number becomes 0 through toInt and is looked up as code 0.
    const std::optional<VeiculoEscolhido> v = LeVeiculo(db_, db::currentCompany(), codigo.toInt());
    if (!v) {
        MensagemSistema(u"Código do Veículo inválido"_s, u"I"_s);
        edtCodVei->clear();
        edtModelo->clear();
        return;
    }
    edtModelo->setText(v->modelo);
    // While browsing, the driver on screen belongs to the stored posting, and actPesquisarExecute
    // calls this method right after showing one, so the default driver must not replace it. A
    // default driver that is not in the list leaves the combo box empty.
    if (modo_ != Modo::Navegando)
        cbxMotorista->setCurrentIndex(cbxMotorista->findData(v->codMotPdr));
}

void TfrmRomaLancEvetoVeiculo::cbxFilialChange()
{
    carregaEventos();
    // actNovoExecute returns at once while modo_ is Inserindo, so the mode has to be put back
    // first or the restart would not happen.
    if (modo_ == Modo::Inserindo) {
        // The new posting starts again in the new branch, with a fresh code.
        modo_ = Modo::Navegando;
        actNovoExecute();
        return;
    }
    // The posting on screen belongs to the branch just left, so it is dropped, codLanc_ with it.
    limpaCampos();
}

void TfrmRomaLancEvetoVeiculo::actNovoExecute()
{
    if (modo_ == Modo::Inserindo)
        return;
    if (filial() == 0) {
        MensagemSistema(u"Informe a Filial"_s, u"I"_s);
        return;
    }
    carregaEventos();
    limpaCampos();
    codLanc_ = 0;
    // The number is only a suggestion on screen. codLanc_ stays 0 until the posting has been
    // written, and actSalvarExecute reads the suggestion back from this field.
    edtCodigo->setText(QString::number(ProximoCodigoLancamento(db_)));
    defineModo(Modo::Inserindo);
    // The field is disabled while browsing, and a disabled widget takes no focus, so this has to
    // follow defineModo.
    edtCodVei->setFocus();
}

// Works only on a posting already shown, that is with codLanc_ other than 0.
void TfrmRomaLancEvetoVeiculo::actAlterarExecute()
{
    if (modo_ == Modo::Alterando || codLanc_ == 0)
        return;
    if (filial() == 0) {
        MensagemSistema(u"Informe a Filial"_s, u"I"_s);
        return;
    }
    defineModo(Modo::Alterando);
    edtCodVei->setFocus();
}

// Gathers the typed data in d, has it checked, then writes l. A refusal shows its message and
// leaves mode and fields untouched, so the user can correct and save again.
void TfrmRomaLancEvetoVeiculo::actSalvarExecute()
{
    if (modo_ == Modo::Navegando)
        return;
    LancamentoDigitado d;
    d.codVei = edtCodVei->text();
    d.codMot = cbxMotorista->currentIndex() < 0 ? QVariant() : cbxMotorista->currentData();
    d.codEvto = cbxEvento->currentIndex() < 0 ? QVariant() : cbxEvento->currentData();
    d.km = edtKm->text();
    d.dataHora = edtDataHora->text();
    LancamentoEvento l;
    l.codEmp = db::currentCompany();
    // A new posting goes in with code 0 and its suggested number as a separate argument of the
    // write; an altered one keeps its code and passes 0 as the suggestion.
    l.codLanc = modo_ == Modo::Inserindo ? 0 : codLanc_;
    l.codFil = filial();
    const commercial::Recusa r = VerificaLancamentoDigitado(d, l);
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, r.tipo);
        return;
    }
    const QString valor = edtValor->text().trimmed();
    // An empty value is kept as null, apart from a typed 0. MostraLancamento makes the same
    // distinction when it shows the posting.
    l.valor = valor.isEmpty() ? QVariant() : QVariant(TextoParaValor(valor));
    l.obs = edtObs->text().toUpper();
    GravaLancamentoEvento(db_, l, modo_ == Modo::Inserindo ? edtCodigo->text().toInt() : 0);
    // The code is read back after the write, since a new posting went in with 0. The number shown
    // may therefore differ from the suggested one.
    codLanc_ = l.codLanc;
    edtCodigo->setText(QString::number(codLanc_));
    defineModo(Modo::Navegando);
}

void TfrmRomaLancEvetoVeiculo::actCancelarExecute()
{
    // Taken before limpaCampos, which sets codLanc_ to 0. A cancelled alteration is read again
    // from the database, while a cancelled insertion leaves the form empty.
    const int atual = modo_ == Modo::Alterando ? codLanc_ : 0;
    defineModo(Modo::Navegando);
    limpaCampos();
    if (atual)
        MostraLancamento(atual);
}

void TfrmRomaLancEvetoVeiculo::actExcluirExecute()
{
    // The code is tested first, so no question appears when no posting is shown.
    if (codLanc_ == 0 || !ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    ExcluiLancamentoEvento(db_, db::currentCompany(), codLanc_);
    limpaCampos();
}

void TfrmRomaLancEvetoVeiculo::actPesquisarExecute()
{
    TfrmPesqLancEvetoVeic pesquisa(db_, filial(), this);
    if (pesquisa.exec() == QDialog::Accepted && pesquisa.escolhido())
        MostraLancamento(pesquisa.escolhido()->codLanc);
    // Runs even if the search was cancelled. While browsing it only refreshes the model for the
    // code in the field, and does nothing if that field is empty.
    edtCodVeiExit();
}

void TfrmRomaLancEvetoVeiculo::MostraLancamento(int codLanc)
{
    const std::optional<LancamentoEvento> l = LeLancamentoEvento(db_, db::currentCompany(), codLanc);
    // The read goes by company and code only, so the branch is checked here: code 15 of branch 2
    // counts as not found while branch 1 is chosen. The fields and codLanc_ then stay as they
    // were.
    if (!l || l->codFil != filial()) {
        MensagemSistema(u"Não há Evento Lançado com este código"_s, u"I"_s);
        return;
    }
    codLanc_ = l->codLanc;
    edtCodigo->setText(QString::number(l->codLanc));
    edtCodVei->setText(QString::number(l->codVei));
    const std::optional<VeiculoEscolhido> v = LeVeiculo(db_, l->codEmp, l->codVei);
    // A vehicle that can't be read leaves the model empty, but the posting is still shown with its
    // vehicle code.
    edtModelo->setText(v ? v->modelo : QString());
    // findData gives -1 for a driver or event no longer in the list, which leaves that combo box
    // without a selection.
    cbxMotorista->setCurrentIndex(cbxMotorista->findData(l->codMot));
    cbxEvento->setCurrentIndex(cbxEvento->findData(l->codEvto));
    edtKm->setText(QString::number(l->km));
    edtValor->setText(l->valor.isNull() ? QString() : formatFloat(u"0.00"_s, l->valor.toDouble()));
    edtObs->setText(l->obs);
    // Two digits for each part, year included, to match the input mask of the field place by
    // place.
    edtDataHora->setText(l->dataHora.toString(u"dd/MM/yy HH:mm"_s));
}

} // namespace tarvo::logistics
