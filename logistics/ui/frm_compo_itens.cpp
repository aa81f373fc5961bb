/*
 * Runs the dialog that adds documents one after another to the composition romId_, or edits the
 * single one passed in alterando_; that optional decides the mode in nearly every method. Type,
 * branch, number and series together identify a document. Leaving the series field looks it up and
 * fills the customer fields, and the Adicionar button checks the entry, stores it and calls
 * aposGravar_ so the caller can refresh. In add mode a change of type or branch rewrites the
 * series, so code that sets several of these fields sets the series last.
 */
#include "logistics/ui/frm_compo_itens.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nfe_step_check.h"
#include "logistics/composicao_romaneio.h"
#include "logistics/ui/campos_composicao.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/servicos_romaneio.h"
#include "receivables/titulos_abertos_cliente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString TfrmCompoItens::Caption()
{
    return u":: Itens ::"_s;
}

// The order in the body matters: monta() creates the widgets and connects their signals, then the
// combos are filled, and only then can a type or branch be selected by its text. alterando_ is
// already set when those signals fire, so filling the combos in edit mode does not touch the
// series.
TfrmCompoItens::TfrmCompoItens(db::Database &db, int romId, int mdfeDiv,
                               std::optional<DocumentoComposicao> alterando,
                               std::function<void()> aposGravar, QWidget *parent)
    : QDialog(parent), db_(db), romId_(romId), mdfeDiv_(mdfeDiv), alterando_(std::move(alterando)),
      aposGravar_(std::move(aposGravar))
{
    setObjectName(u"frmCompoItens"_s);
    setWindowTitle(Caption());
    monta();
    const int company = db::currentCompany();
    razaoSocial_ = receivables::TipoExibicaoUsuario(db_, company, usuarioCompo()) == 1;
    // The current company's branches only.
    PreencheComboFiliais(db_, app::lookupScope(db_, company, usuarioCompo()), false, cbbFilial);
    int selecionado = 0;
    cbbTipoDocto->addItems(receivables::CarregaTiposDocumento(db_, company, &selecionado));
    // An empty type list, or an index outside it, leaves the combo's own selection in place.
    if (selecionado >= 0 && selecionado < cbbTipoDocto->count())
        cbbTipoDocto->setCurrentIndex(selecionado);
    if (alterando_) {
        btnTitulos->hide();
        escolheTipoDocto(alterando_->tipoDocto);
        cbbTipoDocto->setEnabled(false);
        escolheFilial(alterando_->codFil);
        cbbFilial->setEnabled(false);
        edtDocumento->setText(QString::number(alterando_->codPed));
        edtDocumento->setReadOnly(true);
        edtSerie->setText(alterando_->serie);
        // The lookup reads type, branch, number and series, so all four are filled before it. It
        // also comes before the movement and the note are set, because a rejected lookup clears
        // both through LimparCamposItnes(); this way the saved values still end up on screen.
        edtSerieExit();
        edtSerie->setReadOnly(true);
        // The stored code is the combo index as text. Text that is not a number gives 0, and a
        // code outside the list is pulled to the nearest end, so "7" selects index 3.
        cbbTipo->setCurrentIndex(qBound(0, alterando_->tipoCodigo.toInt(), 3));
        edtObs->setText(alterando_->obs);
    } else {
        escolheFilial(mdfeDiv_ > 0 ? mdfeDiv_ : 1);
        // A positive mdfeDiv_ ties the dialog to that branch, so the user cannot pick another;
        // otherwise branch 1 is just the starting choice.
        cbbFilial->setEnabled(mdfeDiv_ <= 0);
        // Called directly because selecting an entry that is already current emits no
        // currentIndexChanged, which would leave the series and its read-only state unset.
        aplicaSerie();
        edtDocumento->setFocus();
    }
}

TfrmCompoItens::~TfrmCompoItens()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmCompoItens::monta()
{
    cbbTipoDocto = new QComboBox(this);
    cbbTipoDocto->setObjectName(u"cbbTipoDocto"_s);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    edtDocumento = caixaNumeroCompo(u"edtDocumento"_s, this, 9);
    edtDocumento->installEventFilter(this);
    edtSerie = caixaCompo(u"edtSerie"_s, this, false, 3);
    edtCliente = caixaCompo(u"edtCliente"_s, this, true);
    edtBairro = caixaCompo(u"edtBairro"_s, this, true);
    edtCidade = caixaCompo(u"edtCidade"_s, this, true);
    edtItinerario = caixaCompo(u"edtItinerario"_s, this, true);
    edtTipoMovimento = caixaCompo(u"edtTipoMovimento"_s, this, true);
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(u"cbbTipo"_s);
    // The position of each entry is the code that gets saved (0 Entregar to 3 Simples Remessa), so
    // reordering or inserting entries would change the meaning of stored documents.
    cbbTipo->addItems({u"Entregar"_s, u"Receber"_s, u"Entregar/Receber"_s, u"Simples Remessa"_s});
    edtObs = caixaCompo(u"edtObs"_s, this, false, 50);
    btnAdicionar = botaoCompo(u"btnAdicionar"_s, u"Adicionar"_s, this);
    btnFechar = botaoCompo(u"btnFechar"_s, u"Fechar"_s, this);
    btnTitulos = botaoCompo(u"btnTitulos"_s, u"Títulos Abertos do Cliente"_s, this);
    btnAjuda = botaoCompo(u"btnAjuda"_s, u"Ajuda"_s, this);

    auto *f = new QFormLayout;
    f->addRow(u"Tipo"_s, cbbTipoDocto);
    f->addRow(u"Filial"_s, cbbFilial);
    f->addRow(u"Documento"_s, edtDocumento);
    f->addRow(u"Série"_s, edtSerie);
    f->addRow(u"Cliente"_s, edtCliente);
    f->addRow(u"Bairro"_s, edtBairro);
    f->addRow(u"Cidade"_s, edtCidade);
    f->addRow(u"Itinerário"_s, edtItinerario);
    f->addRow(u"Tipo de Movimento"_s, edtTipoMovimento);
    f->addRow(u"Tipo"_s, cbbTipo);
    f->addRow(u"Observação"_s, edtObs);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnTitulos);
    botoes->addStretch();
    for (QPushButton *b : {btnAdicionar, btnAjuda, btnFechar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(f);
    layout->addLayout(botoes);

    // The guard keeps the series of the document being edited; without it, selecting its type or
    // branch would replace that series with the default one.
    connect(cbbTipoDocto, &QComboBox::currentIndexChanged, this, [this] {
        if (!alterando_)
            aplicaSerie();
    });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] {
        if (!alterando_)
            aplicaSerie();
    });
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtSerieExit(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnTitulos, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { AbrirTitulosAbertos(); }); });
    // In add mode nothing here calls accept(), so the dialog ends as rejected even after documents
    // were added. Callers learn of each save through aposGravar_, not through the dialog result.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

QString TfrmCompoItens::tipoDocto() const
{
    return cbbTipoDocto->currentText().trimmed();
}

// A type missing from the list leaves the current selection alone, unlike IndiceTipoDocto(), which
// falls back to the first entry.
void TfrmCompoItens::escolheTipoDocto(const QString &tipo)
{
    const int i = cbbTipoDocto->findText(tipo.trimmed());
    if (i >= 0)
        cbbTipoDocto->setCurrentIndex(i);
}

int TfrmCompoItens::IndiceTipoDocto(const QString &tipo) const
{
    const int i = cbbTipoDocto->findText(tipo.trimmed());
    return i < 0 ? 0 : i;
}

// The branch code is read from the first three characters of the entry: "012 Centro" gives 12. An
// empty combo gives 0.
int TfrmCompoItens::filialEscolhida() const
{
    return cbbFilial->currentText().left(3).trimmed().toInt();
}

// Compares codes as numbers, so 1 matches an entry starting with "001". When no entry has the
// code, the selection stays as it was.
void TfrmCompoItens::escolheFilial(int codigo)
{
    for (int i = 0; i < cbbFilial->count(); ++i)
        if (cbbFilial->itemText(i).left(3).trimmed().toInt() == codigo) {
            cbbFilial->setCurrentIndex(i);
            return;
        }
}

// Only type NF has a series the user may type over, starting from the one set for the chosen
// branch; the other types get a fixed "0".
void TfrmCompoItens::aplicaSerie()
{
    edtSerie->setText(tipoDocto() == u"NF"_s ? invoicing::RetornaSerieNFFilial(
                                                   db_, db::currentCompany(), filialEscolhida())
                                             : u"0"_s);
    edtSerie->setReadOnly(tipoDocto() != u"NF"_s);
}

bool TfrmCompoItens::eventFilter(QObject *watched, QEvent *event)
{
    // N and P in the number switch the type to "NF" and "PD".
    if (watched == edtDocumento && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text().toUpper();
        if (t == u"N"_s || t == u"P"_s) {
            escolheTipoDocto(t == u"N"_s ? u"NF"_s : u"PD"_s);
            // Returning true swallows the key, so the letter never reaches the number field.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Looks the document up and fills the read-only customer fields. Type BO and an empty number
// return silently, so tabbing through an empty form shows no message.
void TfrmCompoItens::edtSerieExit()
{
    if (tipoDocto() == u"BO"_s || edtDocumento->text().trimmed().isEmpty())
        return;
    if (tipoDocto().isEmpty()) {
        MensagemSistema(u"Informe o Tipo do Documento"_s, u"I"_s);
        cbbTipoDocto->setFocus();
        return;
    }
    if (edtSerie->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a Série"_s, u"I"_s);
        edtSerie->setFocus();
        return;
    }
    const ConsultaItemComposicao c = ConsultaDocumentoComposicao(
        db_, db::currentCompany(), romId_, tipoDocto(), edtDocumento->text().toInt(),
        filialEscolhida(), edtSerie->text());
    // A notice comes with the identification the lookup settled on, which replaces what was typed.
    // Type and branch go first because their change signals rewrite the series in add mode. This
    // does not end the method: a refusal below can still follow.
    if (!c.aviso.isEmpty()) {
        escolheTipoDocto(c.tipoDocto);
        escolheFilial(c.filial);
        edtDocumento->setText(QString::number(c.numero));
        edtSerie->setText(c.serie);
        MensagemSistema(c.aviso, u"I"_s);
    }
    if (!c.mensagem.isEmpty()) {
        MensagemSistema(c.mensagem, u"I"_s);
        LimparCamposItnes();
        edtDocumento->setFocus();
        return;
    }
    if (!c.encontrado)
        return;
    // The registered name is shown only when the user's display setting asks for it and the
    // customer has one; otherwise the trade name is used.
    edtCliente->setText(razaoSocial_ && !c.razaoSocial.isEmpty() ? c.razaoSocial : c.nomeFantasia);
    edtBairro->setText(c.bairro);
    edtCidade->setText(c.cidade);
    edtItinerario->setText(c.itinerario);
    edtTipoMovimento->setText(c.tipoVda);
    // When editing, the note belongs to the saved item and must not be replaced by the one from
    // the lookup.
    if (!alterando_)
        edtObs->setText(c.obs);
}

// Shows the first problem found and moves the focus to its field. A missing number is let through
// here. The branches compare the exact message texts of ConfereItemRomaneio(), so rewording one
// there changes the behaviour here.
bool TfrmCompoItens::ConsistirDadosCompoItens()
{
    const QString m = ConfereItemRomaneio(tipoDocto(), edtDocumento->text(), edtSerie->text());
    if (m.isEmpty() || m == u"Informe o número do Documento"_s)
        return true;
    MensagemSistema(m, u"I"_s);
    if (m == u"Informe o Tipo do Documento"_s)
        cbbTipoDocto->setFocus();
    else if (m == u"Informe a Série"_s)
        edtSerie->setFocus();
    else
        edtDocumento->setFocus();
    return false;
}

void TfrmCompoItens::btnAdicionarClick()
{
    if (!ConsistirDadosCompoItens())
        return;
    const int company = db::currentCompany();
    if (alterando_) {
        // alterando_ still holds the item as it was when the dialog opened, and is passed along
        // with the new movement, note, type and series.
        AlteraDocumentoComposicao(db_, company, romId_, *alterando_,
                                  QString::number(cbbTipo->currentIndex()), edtObs->text(),
                                  tipoDocto(), edtSerie->text());
        if (aposGravar_)
            aposGravar_();
        accept();
        return;
    }
    ItemRecRomaneio item;
    item.romId = romId_;
    item.codEmp = company;
    item.codFil = filialEscolhida();
    // Text that is not a number becomes 0 here, so the raw text is also handed to
    // IncluiDocumentoComposicao() below.
    item.codPed = edtDocumento->text().trimmed().toInt();
    item.tipo = QString::number(cbbTipo->currentIndex());
    item.tipoDocto = tipoDocto();
    item.serie = edtSerie->text();
    item.obs = edtObs->text();
    if (const QString m = IncluiDocumentoComposicao(db_, item, edtDocumento->text());
        !m.isEmpty()) {
        MensagemSistema(m, u"I"_s);
        LimparCamposItnes();
        edtDocumento->setFocus();
        return;
    }
    if (aposGravar_)
        aposGravar_();
    // The dialog stays open for the next document: the type is kept, while the number, customer
    // fields, movement, note and series start afresh.
    LimparCamposItnes();
    escolheFilial(mdfeDiv_ > 0 ? mdfeDiv_ : 1);
    edtDocumento->setFocus();
}

// A read-only number, as in edit mode, survives the clearing because it identifies the item being
// changed. The series is not in the list: add mode resets it through aplicaSerie(), edit mode
// keeps it.
void TfrmCompoItens::LimparCamposItnes()
{
    for (QLineEdit *e :
         {edtDocumento, edtTipoMovimento, edtCliente, edtBairro, edtCidade, edtItinerario, edtObs})
        if (!e->isReadOnly() || e != edtDocumento)
            e->clear();
    cbbTipo->setCurrentIndex(0);
    if (!alterando_)
        aplicaSerie();
}

// Lets the user pick one of the customer's open titles and copies its identification into the
// form. The window is created by class name, so if that class is not registered the picking step
// is skipped.
void TfrmCompoItens::AbrirTitulosAbertos()
{
    const QString classe = u"TfrmTitulo_Aberto_Cliente"_s;
    // The pointer turns null if the form is destroyed while it is shown, which is why it is tested
    // again after the modal call.
    QPointer<QWidget> titulos = isFormClassRegistered(classe) ? CriaFormPorNome(classe) : nullptr;
    if (titulos) {
        titulos->setProperty("Tag", 3);
        titulos->setParent(this, titulos->windowFlags() | Qt::Dialog);
        ui::ExibeFormModal(titulos);
    }
    if (titulos) {
        // The result is copied out before the form is deleted, since the property goes with it.
        const auto r = titulos->property("Resultado").value<receivables::ResultadoTitulosAbertos>();
        delete titulos.data();
        if (r.titulo) {
            cbbTipoDocto->setCurrentIndex(IndiceTipoDocto(r.titulo->tipo));
            escolheFilial(r.titulo->codFil);
            edtDocumento->setText(QString::number(r.titulo->titulo));
            // Set after type and branch, whose change signals would otherwise overwrite the
            // title's series.
            edtSerie->setText(r.titulo->serie.trimmed());
        }
    }
    // Filling the fields from code does not emit editingFinished, so the lookup has to be started
    // by hand.
    edtSerieExit();
    btnAdicionar->setFocus();
}

} // namespace tarvo::logistics
