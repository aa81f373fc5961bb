/*
 * Maintains product mixes in three variants, by activity, by customer and free, through one form
 * that builds the controls its TipoMixIdeal calls for. A stored mix is read into gravado_, copied
 * to the controls and to produtos_, edited there in memory, and gathered again by mixDaTela when
 * the user saves. The grid is redrawn from produtos_ after its changes, so that list and not the
 * grid is the source of what gets stored. Within an edit, modoDigitacao switches between working
 * on the list and typing one product. The small date dialog supplies the period from which sales
 * history can fill the list.
 */
#include "salesforce/ui/frm_mix_ideal.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/adm_afv_menu.h"
#include "salesforce/pdas_config.h"
#include "salesforce/ui/pesquisas_afv.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

// Builds the period prompt with its two date fields and one button. Just the button sets
// confirmado_, so closing the window by other means leaves the false that showEvent put there, and
// the caller reads that as a refusal.
TfrmSugestaoHistorica::TfrmSugestaoHistorica(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TfrmSugestaoHistorica"_s);
    setWindowTitle(u":: Sugestão histórica ::"_s);
    auto *layout = new QFormLayout(this);
    const auto data = [this](const char *nome) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        return d;
    };
    dtpInicial = data("dtpInicial");
    dtpFinal = data("dtpFinal");
    layout->addRow(u"Dt. inicial"_s, dtpInicial);
    layout->addRow(u"Dt. final"_s, dtpFinal);
    btnPesq = new QPushButton(u"Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    layout->addRow(btnPesq);
    connect(btnPesq, &QPushButton::clicked, this, [this] {
        // Set before accept() so the flag is already true when exec() returns to perguntaPeriodo,
        // which ignores the result of exec() and asks confirmado().
        confirmado_ = true;
        accept();
    });
}

QString TfrmSugestaoHistorica::dataInicial() const
{
    // The field displays dd/MM/yyyy, but callers get year first: 5 March 2024 shows as 05/03/2024
    // and is returned as 2024-03-05. The history procedures receive this text as it is.
    return dtpInicial->date().toString(u"yyyy-MM-dd"_s);
}

QString TfrmSugestaoHistorica::dataFinal() const
{
    return dtpFinal->date().toString(u"yyyy-MM-dd"_s);
}

// The same dialog object is shown again and again, so the answer and dates of the previous use are
// cleared here. Both dates start at today. They stay readable after the dialog closes, since the
// reset happens on showing and not on hiding.
void TfrmSugestaoHistorica::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    confirmado_ = false;
    dtpInicial->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    dtpInicial->setFocus();
}

// Returns a reference to the stored function, so assigning to it replaces the prompt for all mix
// forms in the process. A replacement must fill both dates as yyyy-MM-dd text and return true when
// the user confirmed.
std::function<bool(QWidget *, QString &, QString &)> &TfrmMixIdeal::perguntaPeriodo()
{
    static std::function<bool(QWidget *, QString &, QString &)> pergunta =
        [](QWidget *pai, QString &ini, QString &fim) {
            // One dialog is kept between calls. It is a child of the window that first asked and
            // is deleted with it; QPointer then turns null and the next call creates a new one,
            // where a plain pointer would dangle.
            static QPointer<TfrmSugestaoHistorica> prompt;
            if (!prompt)
                prompt = new TfrmSugestaoHistorica(pai ? pai->window() : nullptr);
            prompt->exec();
            ini = prompt->dataInicial();
            fim = prompt->dataFinal();
            return prompt->confirmado();
        };
    return pergunta;
}

namespace {

QPushButton *botao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QLineEdit *edit(QWidget *pai, const char *nome, bool leitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(leitura);
    return e;
}

QLineEdit *editCodigo(QWidget *pai, const char *nome)
{
    QLineEdit *e = edit(pai, nome);
    // Accepts an empty field or up to nine digits. The largest entry, 999999999, fits a 32-bit
    // int, so the toInt() calls on these fields cannot overflow from typed text. An empty field
    // converts to 0, which the form treats as no code.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), e));
    e->setMaximumWidth(110);
    return e;
}

// The free variant leaves the switch and takes the final return, which also gives the function a
// result for a value outside the enumeration.
QString titulo(TipoMixIdeal tipo)
{
    switch (tipo) {
    case TipoMixIdeal::Atividade:
        return u":: Mix Ideal por Atividade ::"_s;
    case TipoMixIdeal::Cliente:
        return u":: Mix Ideal por Cliente ::"_s;
    case TipoMixIdeal::Livre:
        break;
    }
    return u":: Mix Ideal Livre ::"_s;
}

} // namespace

// Sets up the list, then the detail page, then the actions. tipo_ has to be set before
// montaDetalhe runs, because the controls created there depend on it, and later code recognises a
// variant by which control pointers are null.
TfrmMixIdeal::TfrmMixIdeal(TipoMixIdeal tipo, QWidget *parent)
    : TfrmCadastroComercial(parent), tipo_(tipo), lista_(db::TRyApplicationContext::ADOConnection())
{
    setWindowTitle(titulo(tipo));
    const auto [menu, item] = LugarRotinaAdmAfv(VarianteMix(tipo).rotina);
    setRoutine(SistemaAdmAfv(), menu, item);
    DeclaraListaMixIdeal(lista_, tipo);
    setDataset(&lista_);
    if (tipo == TipoMixIdeal::Livre)
        montaOpcoes({u"Descrição"_s, u"Código"_s}, {2});
    else
        montaOpcoes(
            {u"Código"_s, tipo == TipoMixIdeal::Atividade ? u"Atividade"_s : u"Nome Fantasia"_s},
            {1});
    montaDetalhe();
    // Opening the detail page while browsing reads the current mix afresh from the database.
    // During an insert or edit the reload is skipped, as it would overwrite what the user has
    // typed and the unsaved product list.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (browseMode() && pgcPrincipal->currentWidget() == tbsDetalhe)
            ui::guarded([this] { mostraMix(LeMixIdeal(conexao(), tipo_, codigoAtual())); });
    });
    // Points the inherited actions at this class's handlers, which wrap the state change with
    // loading, saving and enabling of the mix controls.
    rebindAction(actNovo, &TfrmMixIdeal::actNovoExecute);
    rebindAction(actAlterar, &TfrmMixIdeal::actAlterarExecute);
    rebindAction(actSalvar, &TfrmMixIdeal::actSalvarExecute);
    rebindAction(actCancelar, &TfrmMixIdeal::actCancelarExecute);
    rebindAction(actExcluir, &TfrmMixIdeal::actExcluirExecute);
}

TfrmMixIdeal::~TfrmMixIdeal()
{
    // lista_ is a member and is destroyed before the base class destructor runs. Detaching it here
    // keeps the base from holding a pointer to a dead dataset.
    setDataset(nullptr);
}

// Both groups must exist before the last two calls: modoDigitacao uses the product controls
// without testing them for null. The page starts locked, and an insert or edit unlocks it.
void TfrmMixIdeal::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    layout->addWidget(montaAssunto());
    layout->addWidget(montaItens(), 1);
    assuntoEditavel(false);
    modoDigitacao(false);
}

// Creates the controls that identify the mix. The free variant gets a description and a validity
// period and returns early, without a situation combo; the others get an activity combo or a
// customer code with its name, followed by the situation.
QWidget *TfrmMixIdeal::montaAssunto()
{
    auto *grupo = new QGroupBox(tbsDetalhe);
    auto *form = new QFormLayout(grupo);
    if (tipo_ == TipoMixIdeal::Livre) {
        edtDescricao = edit(grupo, "edtDescricao");
        edtDescricao->setMaxLength(60);
        // textEdited fires for typing and not for setText, so the replacement below does not
        // trigger this handler again. Text already in capitals is left alone, which avoids moving
        // the cursor needlessly: "promo" becomes "PROMO", while "PROMO 10" is not rewritten.
        connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (t != t.toUpper())
                edtDescricao->setText(t.toUpper());
        });
        form->addRow(u"Descrição"_s, edtDescricao);
        auto *periodo = new QGroupBox(u"Período de duração"_s, grupo);
        auto *linha = new QFormLayout(periodo);
        // Iterates over the addresses of the two members so that both pointers are assigned by the
        // same code.
        for (QDateEdit **d : {&dtpInicioVigencia, &dtpFimVigencia}) {
            *d = new QDateEdit(periodo);
            (*d)->setDisplayFormat(u"dd/MM/yyyy"_s);
            (*d)->setCalendarPopup(true);
        }
        dtpInicioVigencia->setObjectName(u"dtpInicioVigencia"_s);
        dtpFimVigencia->setObjectName(u"dtpFimVigencia"_s);
        linha->addRow(u"Início da vigência"_s, dtpInicioVigencia);
        linha->addRow(u"Fim da vigência"_s, dtpFimVigencia);
        form->addRow(periodo);
        return grupo;
    }
    if (tipo_ == TipoMixIdeal::Atividade) {
        lckAtividade = new QComboBox(grupo);
        lckAtividade->setObjectName(u"lckAtividade"_s);
        lckAtividade->setMinimumWidth(260);
        form->addRow(u"Atividade"_s, lckAtividade);
    } else {
        auto *linha = new QHBoxLayout;
        wwdbedtCodCli = editCodigo(grupo, "wwdbedtCodCli");
        btnPesqCli = botao(grupo, u"..."_s, "btnPesqCli");
        edtNomeFantasia = edit(grupo, "edtNomeFantasia", true);
        linha->addWidget(wwdbedtCodCli);
        linha->addWidget(btnPesqCli);
        linha->addWidget(edtNomeFantasia, 1);
        form->addRow(u"Cliente"_s, linha);
        connect(btnPesqCli, &QPushButton::clicked, this,
                [this] { ui::guarded([this] { btnPesqCliClick(); }); });
        // editingFinished comes on Enter or when focus leaves. An empty code during an edit opens
        // the customer search; a typed code is not looked up here but by the button beside the
        // field.
        connect(wwdbedtCodCli, &QLineEdit::editingFinished, this, [this] {
            if (editandoMix() && wwdbedtCodCli->text().trimmed().isEmpty())
                ui::guarded([this] { btnPesqCliClick(); });
        });
    }
    cbxSituacao = new QComboBox(grupo);
    cbxSituacao->setObjectName(u"cbxSituacao"_s);
    // The item data, 0 for active and 1 for inactive, is the value stored in MIX_ATIVO. mostraMix
    // finds the item by this data and mixDaTela reads it back, so the labels and their order may
    // change but the numbers may not.
    cbxSituacao->addItem(u"Ativo"_s, 0);
    cbxSituacao->addItem(u"Inativo"_s, 1);
    form->addRow(u"Situação"_s, cbxSituacao);
    return grupo;
}

// Creates the product entry line, its buttons and the grid. The history suggestion is left out of
// the free variant, which has no activity or customer whose sales could be queried.
QWidget *TfrmMixIdeal::montaItens()
{
    auto *grupo = new QGroupBox(u"Produtos"_s, tbsDetalhe);
    auto *layout = new QVBoxLayout(grupo);
    auto *linha = new QHBoxLayout;
    wwdbedtCodProd = editCodigo(grupo, "wwdbedtCodProd");
    btnPesqProduto = botao(grupo, u"..."_s, "btnPesqProduto");
    edtDescProduto = edit(grupo, "edtDescProduto", true);
    linha->addWidget(new QLabel(u"Produto"_s, grupo));
    linha->addWidget(wwdbedtCodProd);
    linha->addWidget(btnPesqProduto);
    linha->addWidget(edtDescProduto, 1);
    layout->addLayout(linha);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = botao(grupo, u"Adicionar"_s, "btnAdicionar");
    // The object name differs by variant, btnEditar in the free one and btnCancelar elsewhere,
    // though the member and the handler are the same. Anything that finds the button by name has
    // to allow for both.
    btnCancelar =
        botao(grupo, u"Cancelar"_s, tipo_ == TipoMixIdeal::Livre ? "btnEditar" : "btnCancelar");
    btnSalvar = botao(grupo, u"Salvar"_s, "btnSalvar");
    btnRemover = botao(grupo, u"Remover"_s, "btnRemover");
    for (QPushButton *b : {btnAdicionar, btnCancelar, btnSalvar, btnRemover})
        botoes->addWidget(b);
    if (tipo_ != TipoMixIdeal::Livre) {
        btnSugestaoHist = botao(grupo, u"Sugestão Histórica"_s, "btnSugestaoHist");
        imgHintSugestao = new QLabel(u"(?)"_s, grupo);
        imgHintSugestao->setObjectName(u"imgHintSugestao"_s);
        imgHintSugestao->setToolTip(
            u"Realiza o preenchimento automático dos produtos para a atividade/segmento baseado"
            " no histórico de vendas desse segmento."_s);
        botoes->addWidget(btnSugestaoHist);
        botoes->addWidget(imgHintSugestao);
        connect(btnSugestaoHist, &QPushButton::clicked, this,
                [this] { ui::guarded([this] { btnSugestaoHistClick(); }); });
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);
    grdItens = new QTableWidget(0, 2, grupo);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s});
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->horizontalHeader()->setStretchLastSection(true);
    grdItens->setMinimumHeight(160);
    layout->addWidget(grdItens, 1);
    // Connects a button to a member function and runs it through ui::guarded. The member pointer
    // is captured by value because the lambda outlives this call.
    const auto liga = [this](QPushButton *b, void (TfrmMixIdeal::*h)()) {
        connect(b, &QPushButton::clicked, this,
                [this, h] { ui::guarded([this, h] { (this->*h)(); }); });
    };
    liga(btnAdicionar, &TfrmMixIdeal::btnAdicionarClick);
    liga(btnCancelar, &TfrmMixIdeal::btnCancelarClick);
    liga(btnSalvar, &TfrmMixIdeal::btnSalvarClick);
    liga(btnRemover, &TfrmMixIdeal::btnRemoverClick);
    liga(btnPesqProduto, &TfrmMixIdeal::btnPesqProdutoClick);
    connect(wwdbedtCodProd, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { wwdbedtCodProdExit(); }); });
    return grupo;
}

// The activities are loaded before a mix can be displayed, since mostraMix selects the activity by
// searching the combo's items. The search that follows asks for all records.
void TfrmMixIdeal::FormShow()
{
    TfrmCadastroComercial::FormShow();
    preencheAtividades();
    pesquisaCom({.todos = true});
    modoDigitacao(false);
}

void TfrmMixIdeal::preencheAtividades()
{
    // The combo exists in the activity variant alone; the other two have nothing to fill.
    if (!lckAtividade)
        return;
    preencheLookup(lckAtividade,
                   itensDaConsulta(conexao(),
                                   u"SELECT COD_ATIV, DESCRICAO FROM TATIVIDADES WHERE COD_EMP = ?"
                                   " ORDER BY DESCRICAO"_s,
                                   {db::currentCompany()}));
}

// A failed search is reported here with its original text and does not reach the caller, so
// FormShow still goes on to set the state of the controls.
void TfrmMixIdeal::pesquisaCom(const PesquisaComercial &p)
{
    try {
        PesquisaMixIdeal(lista_, tipo_, p);
    } catch (const std::exception &e) {
        MensagemSistema(u"Não foi possível realizar a pesquisa. Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
}

// Gives 0 when there is no stored mix to point at: the list is closed, is empty, or stands on a
// record being inserted. The delete action relies on that 0 to stop.
int TfrmMixIdeal::codigoAtual() const
{
    if (!lista_.Active() || lista_.IsEmpty() || lista_.State() == db::DatasetState::Insert)
        return 0;
    return lista_.FieldByName(VarianteMix(tipo_).codigo).AsInteger();
}

// Makes the given mix the form's baseline and copies it to whichever controls the variant has.
// gravado_ keeps the code and the stored products for later steps, while produtos_ becomes the
// working copy that the buttons change.
void TfrmMixIdeal::mostraMix(const MixIdeal &mix)
{
    gravado_ = mix;
    // A key of 0 means none chosen, and findData gives -1 for a code not in the combo; either way
    // index -1 leaves the combo blank.
    if (lckAtividade)
        lckAtividade->setCurrentIndex(mix.chave > 0 ? lckAtividade->findData(mix.chave) : -1);
    if (wwdbedtCodCli) {
        wwdbedtCodCli->setText(mix.chave > 0 ? QString::number(mix.chave) : QString());
        edtNomeFantasia->setText(
            mix.chave > 0 ? app::NomeFantasiaCliente(conexao(), db::currentCompany(), mix.chave)
                                .value_or(QString())
                                .trimmed()
                          : QString());
    }
    if (cbxSituacao)
        cbxSituacao->setCurrentIndex(mix.MIX_ATIVO ? cbxSituacao->findData(*mix.MIX_ATIVO) : -1);
    if (edtDescricao) {
        edtDescricao->setText(mix.DESCRICAO_MIX_LIVRE);
        dtpInicioVigencia->setDate(mix.DATA_INI_VIGENCIA);
        dtpFimVigencia->setDate(mix.DATA_FIM_VIGENCIA);
    }
    produtos_ = mix.produtos;
    mostraItens();
}

// Redraws the grid so that row i shows produtos_[i], an agreement btnRemoverClick depends on.
// Sorting the grid itself would break it.
void TfrmMixIdeal::mostraItens()
{
    grdItens->setRowCount(int(produtos_.size()));
    for (int i = 0; i < produtos_.size(); ++i) {
        const int codigo = produtos_[i];
        // Descriptions are cached by code, so redrawing the list queries a product once. A product
        // not found is cached as an empty text and is not queried again either.
        if (!descricoes_.contains(codigo))
            descricoes_.insert(codigo,
                               DescricaoProdutoEmpresa(conexao(), codigo).value_or(QString()));
        grdItens->setItem(i, 0, new QTableWidgetItem(QString::number(codigo)));
        grdItens->setItem(i, 1, new QTableWidgetItem(descricoes_.value(codigo)));
    }
}

// Outside an insert or edit everything here is disabled. Inside one, exactly one group is active:
// with digitando false, add, remove and the suggestion; with it true, the code, search, save and
// cancel. Call it after the state has changed, because it asks editandoMix() at that moment.
void TfrmMixIdeal::modoDigitacao(bool digitando)
{
    const bool edita = editandoMix();
    btnAdicionar->setEnabled(edita && !digitando);
    btnRemover->setEnabled(edita && !digitando);
    if (btnSugestaoHist) {
        btnSugestaoHist->setEnabled(edita && !digitando);
        imgHintSugestao->setEnabled(edita && !digitando);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{btnCancelar, wwdbedtCodProd, edtDescProduto,
                                                       btnSalvar, btnPesqProduto})
        w->setEnabled(edita && digitando);
}

void TfrmMixIdeal::assuntoEditavel(bool editavel)
{
    // Controls the variant lacks are null and skipped. The explicit list type is needed because
    // the pointers have different widget types.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lckAtividade, cbxSituacao, wwdbedtCodCli, btnPesqCli,
                                          edtDescricao, dtpInicioVigencia, dtpFimVigencia}) {
        if (w)
            w->setEnabled(editavel);
    }
}

void TfrmMixIdeal::limpaProduto()
{
    wwdbedtCodProd->clear();
    edtDescProduto->clear();
}

// Collects the mix as it stands on screen. The code comes from gravado_, as no control holds it,
// and the products from produtos_, so a product still being typed is not included. A missing
// choice gives key 0, and a blank situation leaves MIX_ATIVO unset.
MixIdeal TfrmMixIdeal::mixDaTela() const
{
    MixIdeal m;
    m.codigo = gravado_.codigo;
    if (lckAtividade)
        m.chave = lckAtividade->currentIndex() >= 0 ? lckAtividade->currentData().toInt() : 0;
    if (wwdbedtCodCli)
        m.chave = wwdbedtCodCli->text().trimmed().toInt();
    if (cbxSituacao && cbxSituacao->currentIndex() >= 0)
        m.MIX_ATIVO = cbxSituacao->currentData().toInt();
    if (edtDescricao) {
        m.DESCRICAO_MIX_LIVRE = edtDescricao->text();
        m.DATA_INI_VIGENCIA = dtpInicioVigencia->date();
        m.DATA_FIM_VIGENCIA = dtpFimVigencia->date();
    }
    m.produtos = produtos_;
    return m;
}

// Maps a field name to the control that should receive focus. The result can be null when the
// variant lacks the control, as with COD_CLI in the activity form, so callers test it. Other names
// lead to the add button.
QWidget *TfrmMixIdeal::controlForField(const QString &fieldName) const
{
    if (fieldName == u"COD_ATIV"_s)
        return lckAtividade;
    if (fieldName == u"COD_CLI"_s)
        return wwdbedtCodCli;
    if (fieldName == u"MIX_ATIVO"_s)
        return cbxSituacao;
    if (fieldName == u"DESCRICAO_MIX_LIVRE"_s)
        return edtDescricao;
    return btnAdicionar;
}

void TfrmMixIdeal::actNovoExecute()
{
    if (editandoMix())
        return;
    ui::TfrmTempManut::actNovoExecute();
    // Still browsing after the base call means the insert did not start, so the screen is left as
    // it was.
    if (browseMode())
        return;
    MixIdeal novo;
    if (tipo_ == TipoMixIdeal::Livre) {
        novo.DATA_INI_VIGENCIA = QDate::currentDate();
        novo.DATA_FIM_VIGENCIA = QDate::currentDate();
    } else {
        novo.MIX_ATIVO = 0;
    }
    // Showing a blank mix also resets gravado_ and produtos_; otherwise the new mix would carry
    // over the code and products of the one displayed before.
    mostraMix(novo);
    modoDigitacao(false);
    assuntoEditavel(true);
    if (QWidget *primeiro = controlForField(tipo_ == TipoMixIdeal::Livre ? u"DESCRICAO_MIX_LIVRE"_s
                                            : tipo_ == TipoMixIdeal::Cliente ? u"COD_CLI"_s
                                                                             : u"COD_ATIV"_s))
        primeiro->setFocus();
}

void TfrmMixIdeal::actAlterarExecute()
{
    if (editandoMix())
        return;
    // Read before the base enters edit mode: if the read throws, the form is still browsing and
    // nothing on screen has changed.
    const MixIdeal mix = LeMixIdeal(conexao(), tipo_, codigoAtual());
    ui::TfrmTempManut::actAlterarExecute();
    if (browseMode())
        return;
    mostraMix(mix);
    modoDigitacao(false);
    assuntoEditavel(true);
}

// Validation and writing happen in GravaMixIdeal. On a refusal the reason is shown and the form
// stays in edit mode with the typed data intact. On success the resulting code is handed on with
// its field name, and the controls are locked.
void TfrmMixIdeal::actSalvarExecute()
{
    if (!editandoMix())
        return;
    const auto r = GravaMixIdeal(conexao(), tipo_, mixDaTela());
    if (r.recusa) {
        mostraRecusa(*r.recusa);
        return;
    }
    concluiGravacao(VarianteMix(tipo_).codigo, {r.codigo});
    assuntoEditavel(false);
    modoDigitacao(false);
}

// The base leaves edit mode first, so that modoDigitacao finds the form browsing and disables the
// product controls.
void TfrmMixIdeal::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    assuntoEditavel(false);
    modoDigitacao(false);
    limpaProduto();
}

void TfrmMixIdeal::actExcluirExecute()
{
    // Taken once, so the code the user confirms is the one deleted. With 0 the confirmation is not
    // even asked.
    const int codigo = codigoAtual();
    if (codigo == 0 || !confirmaExclusao())
        return;
    ExcluiMixIdeal(conexao(), tipo_, codigo);
    concluiExclusao();
}

// Opens the entry of one product. Nothing is added until btnSalvarClick, and nothing reaches the
// database until the mix itself is saved.
void TfrmMixIdeal::btnAdicionarClick()
{
    if (!editandoMix())
        return;
    // The customer window first reloads the mix's stored items into an empty list.
    if (tipo_ == TipoMixIdeal::Cliente && produtos_.isEmpty() && gravado_.codigo > 0) {
        produtos_ = LeMixIdeal(conexao(), tipo_, gravado_.codigo).produtos;
        mostraItens();
    }
    modoDigitacao(true);
    limpaProduto();
    wwdbedtCodProd->setFocus();
}

void TfrmMixIdeal::btnCancelarClick()
{
    limpaProduto();
    modoDigitacao(false);
    btnAdicionar->setFocus();
}

// Looks up a product and shows it, returning whether it exists. An unknown code is reported and
// cleared, with focus back on the field. A known one is rewritten as a number, so "007" becomes
// "7".
bool TfrmMixIdeal::mostraProduto(int codigo)
{
    const auto descricao = DescricaoProdutoEmpresa(conexao(), codigo);
    if (!descricao) {
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        limpaProduto();
        wwdbedtCodProd->setFocus();
        return false;
    }
    wwdbedtCodProd->setText(QString::number(codigo));
    // Filled before focus moves to the save button: leaving the code field can raise
    // editingFinished, and wwdbedtCodProdExit skips the lookup once a description is present.
    edtDescProduto->setText(*descricao);
    btnSalvar->setFocus();
    return true;
}

void TfrmMixIdeal::wwdbedtCodProdExit()
{
    // The signal can also arrive when the field is disabled or the form is no longer editing; no
    // lookup is made then.
    if (!editandoMix() || !wwdbedtCodProd->isEnabled())
        return;
    if (!wwdbedtCodProd->text().trimmed().isEmpty() && edtDescProduto->text().isEmpty())
        mostraProduto(wwdbedtCodProd->text().trimmed().toInt());
}

// A typed code is looked up directly. With an empty field the product search opens, and a result
// of 0 or an unknown product returns the user to the cleared field.
void TfrmMixIdeal::btnPesqProdutoClick()
{
    if (!editandoMix())
        return;
    const QString texto = wwdbedtCodProd->text().trimmed();
    if (!texto.isEmpty()) {
        mostraProduto(texto.toInt());
        return;
    }
    const int escolhido = pesquisaProdutoAfv()(this, kMarcaMixIdeal);
    if (escolhido > 0 && mostraProduto(escolhido))
        return;
    limpaProduto();
    wwdbedtCodProd->setFocus();
}

// Adds the typed product to the list in memory. If Save is reached before the description was
// filled, the code is checked first. An empty field converts to 0 and leaves entry open; a refusal
// by AdicionaProdutoMix shows its message and then closes entry just as a success does.
void TfrmMixIdeal::btnSalvarClick()
{
    if (!editandoMix())
        return;
    if (edtDescProduto->text().isEmpty() && !wwdbedtCodProd->text().trimmed().isEmpty() &&
        !mostraProduto(wwdbedtCodProd->text().trimmed().toInt()))
        return;
    const int codigo = wwdbedtCodProd->text().trimmed().toInt();
    if (codigo <= 0)
        return;
    if (auto erro = AdicionaProdutoMix(produtos_, codigo))
        MensagemSistema(*erro, u"E"_s);
    mostraItens();
    limpaProduto();
    modoDigitacao(false);
    btnAdicionar->setFocus();
}

void TfrmMixIdeal::btnRemoverClick()
{
    // currentRow() is -1 when no row is current. The upper bound keeps removeAt within the list.
    const int linha = grdItens->currentRow();
    if (!editandoMix() || linha < 0 || linha >= produtos_.size())
        return;
    produtos_.removeAt(linha);
    mostraItens();
}

// Fills the list from the sales of the chosen activity or customer in a period. The key is taken
// from the screen, so a choice not yet saved counts. Cancelling the period, finding no sales or
// declining the replacement each leaves the list untouched.
void TfrmMixIdeal::btnSugestaoHistClick()
{
    if (!editandoMix() || tipo_ == TipoMixIdeal::Livre)
        return;
    QString ini;
    QString fim;
    if (!perguntaPeriodo()(this, ini, fim))
        return;
    const MixIdeal tela = mixDaTela();
    const db::RowSet vendas =
        tipo_ == TipoMixIdeal::Atividade
            ? PRC_ERP_MIX_SUGHIST_ATIV(conexao(), db::currentCompany(), tela.chave, ini, fim)
            : PRC_ERP_MIX_SUGHIST_CLI(conexao(), db::currentCompany(), tela.chave, ini, fim);
    if (vendas.isEmpty()) {
        MensagemSistema(u"Não há movimentação no período."_s, u"I"_s);
        return;
    }
    if (!produtos_.isEmpty()) {
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        if (!ConfirmacaoSistema(u.name + u" deseja substituir os produtos  atuais do mix?"_s,
                                u"N"_s))
            return;
        // The list's unsaved changes go; the stored items stay.
        produtos_ = gravado_.produtos;
    }
    AplicaSugestaoHistorica(produtos_, vendas);
    mostraItens();
}

// Checks the typed customer, or opens the search when the field is empty. A code of 0 or less
// skips the query and ends in the same message as an unknown customer. The name is replaced only
// after a customer is found.
void TfrmMixIdeal::btnPesqCliClick()
{
    if (!editandoMix())
        return;
    const QString texto = wwdbedtCodCli->text().trimmed();
    int codigo = texto.toInt();
    if (texto.isEmpty())
        codigo = pesquisaClienteAfv()(this);
    const auto nome = codigo > 0 ? app::NomeFantasiaCliente(conexao(), db::currentCompany(), codigo)
                                 : std::nullopt;
    if (!nome) {
        MensagemSistema(u"Cliente não cadastrado!"_s, u"I"_s);
        wwdbedtCodCli->setFocus();
        return;
    }
    wwdbedtCodCli->setText(QString::number(codigo));
    edtNomeFantasia->setText(nome->trimmed());
    cbxSituacao->setFocus();
}

// The three subclasses fix the variant and set their own object name; all behaviour stays in
// TfrmMixIdeal.
TfrmMixIdealAtividade::TfrmMixIdealAtividade(QWidget *parent)
    : TfrmMixIdeal(TipoMixIdeal::Atividade, parent)
{
    setObjectName(u"TfrmMixIdealAtividade"_s);
}

TfrmMixIdealCliente::TfrmMixIdealCliente(QWidget *parent)
    : TfrmMixIdeal(TipoMixIdeal::Cliente, parent)
{
    setObjectName(u"TfrmMixIdealCliente"_s);
}

TfrmMixIdealLivre::TfrmMixIdealLivre(QWidget *parent) : TfrmMixIdeal(TipoMixIdeal::Livre, parent)
{
    setObjectName(u"TfrmMixIdealLivre"_s);
}

} // namespace tarvo::salesforce
