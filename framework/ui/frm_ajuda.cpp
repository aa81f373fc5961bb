/*
 * Shows and edits the help text of one window, stored per language in the T_AJUDA tables under the
 * window's class name. ShowHelp derives the key and title, and each show runs FormShow, which
 * finds the connection and the user's right, then loads and sets the mode. The order load, then
 * applyMode matters, because the mode depends on the loaded link and grid rows. loading_ keeps
 * program fills from counting as edits, and dirty_ blocks a change of language while there are
 * unsaved ones. Saving validates the contents, hands them to GravaTextoAjuda and closes the
 * window.
 */
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"

#include "framework/app/help_schema.h"
#include "framework/app/help_texts.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace tarvo {

namespace {

// The static lives inside the function, so it is built at first use whatever the order in which
// files are initialized. An empty function means that the desktop service opens the link.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Replaces the blocking exec in runModal while it holds a function.
std::function<void(TfrmTemplateAjuda &)> &modalRunner()
{
    static std::function<void(TfrmTemplateAjuda &)> runner;
    return runner;
}

// Everything in the window that depends on the language. suffix is appended to the help table
// names and code is stored with a saved text; the rest are captions.
struct LanguageTexts {
    const char16_t *suffix;
    const char16_t *code;
    const char16_t *caption;
    const char16_t *summary;
    const char16_t *details;
    const char16_t *video;
    const char16_t *fields;
    const char16_t *routines;
    const char16_t *description;
    const char16_t *save;
    const char16_t *cancel;
    const char16_t *close;
    const char16_t *tip;
    const char16_t *gridTitles[4];
};

// The position is the language number held in language_ and passed to escolheIdioma: 0 Portuguese,
// 1 English, 2 Spanish. Reordering the rows would pair the menu entries with the wrong tables. The
// %1 in the caption takes the title of the window being explained.
const LanguageTexts languages[] = {
    {u"",
     u"PT",
     u":: Ajuda - %1 ::",
     u"Resumo",
     u"Detalhes",
     u"Vídeo",
     u"Campos",
     u"Rotinas Relacionadas",
     u"Descrição",
     u"Salvar",
     u"Cancelar",
     u"Fechar",
     u"* DICA! Clique com o botão direito em cima dos campos de texto para opções de formatação",
     {u"Campo", u"Origem", u"Nome", u"Caminho"}},
    {u"_EN",
     u"EN",
     u":: Help - %1 ::",
     u"Summary",
     u"Details",
     u"Video",
     u"Fields",
     u"Related Routines",
     u"Description",
     u"Save",
     u"Cancel",
     u"Close",
     u"* TIP! Right-click over the text fields for formatting options",
     {u"Field", u"Source", u"Name", u"Path"}},
    {u"_ES",
     u"ES",
     u":: Ayuda - %1 ::",
     u"Resumen",
     u"Detalles",
     u"Vídeo",
     u"Campos",
     u"Rutinas Relacionadas",
     u"Descripción",
     u"Guardar",
     u"Cancel",
     u"Cerrar",
     u"* DICA! Haga clic de derecho en los campos de texto para las opciones de formato",
     {u"Campo", u"Fuente", u"Nombre", u"Camino"}},
};

QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    // A table cell that was never filled has no item at all, so a blank row gives null here and
    // counts as empty text.
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

void setRichText(QTextEdit *edit, const QString &text)
{
    // Texts without markup are set as plain text, so their line breaks survive; read as HTML they
    // would collapse into spaces.
    if (Qt::mightBeRichText(text))
        edit->setHtml(text);
    else
        edit->setPlainText(text);
}

QString richText(const QTextEdit *edit)
{
    // toHtml returns a full page skeleton even for an empty document, so a blank text is
    // recognised by its plain form and returned as a null string.
    return edit->toPlainText().trimmed().isEmpty() ? QString() : edit->toHtml();
}

QString currentUserName()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name.trimmed().toUpper();
}

} // namespace

bool AbreLinkExterno(const QString &link)
{
    // Strict mode rejects malformed addresses instead of repairing them. The blanks around a
    // pasted link are removed first, as they would make it invalid.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so HTTP passes as http does. Text without a scheme is
    // refused, and so is a link to a local file, both by its scheme and by its empty host.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        MensagemSistema(QStringLiteral("Link não permitido: somente endereços http ou https "
                                       "podem ser abertos."),
                        QStringLiteral("E"));
        return false;
    }
    // An installed opener receives just the links that passed the checks above, and its result is
    // returned as the outcome.
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

TfrmTemplateAjuda::TfrmTemplateAjuda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTemplateAjuda"));
    // Its drawn size where the screen has room; smaller on a small screen.
    resize(1040, 644);
    setMinimumSize(720, 480);
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    // The widgets must exist first: applyLanguageTexts and applyMode use the member pointers set
    // here without testing them.
    buildUi();
    applyLanguageTexts();
    applyMode();
}

TfrmTemplateAjuda::~TfrmTemplateAjuda()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Creates the widgets once, with object names but mostly without captions, which
// applyLanguageTexts sets for each language. What is visible or editable is left to applyMode.
void TfrmTemplateAjuda::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter, 1);

    auto makeEditor = [this](const QString &name) {
        auto *edit = new QTextEdit(this);
        edit->setObjectName(name);
        // This signal also fires when load fills the editor, so markDirty has to look at loading_.
        connect(edit, &QTextEdit::textChanged, this, &TfrmTemplateAjuda::markDirty);
        // The standard edit menu plus bold, italic and underline on the selection.
        connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint &at) {
            // The caller owns the menu that Qt creates here. exec below blocks until it closes, so
            // it lives long enough and is freed when the handler ends.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu(at));
            menu->addSeparator();
            QTextCursor cursor = edit->textCursor();
            const QTextCharFormat current = cursor.charFormat();
            // Adds one checkable entry, ticked according to the format at the cursor. apply is
            // copied into the slot because the slot runs later, when the menu entry is chosen.
            auto toggle = [&](const QString &text, bool on, auto apply) {
                QAction *action = menu->addAction(text);
                action->setCheckable(true);
                action->setChecked(on);
                QObject::connect(action, &QAction::triggered, edit, [edit, apply](bool checked) {
                    // The format starts empty and gets a single property, so merging it changes,
                    // say, the weight and leaves italic, colour and size of the selection as they
                    // were.
                    QTextCharFormat format;
                    apply(format, checked);
                    edit->mergeCurrentCharFormat(format);
                });
            };
            // Weights above Bold also show as ticked; unticking sets the weight to Normal.
            toggle(QStringLiteral("Negrito"), current.fontWeight() >= QFont::Bold,
                   [](QTextCharFormat &f, bool on) {
                       f.setFontWeight(on ? QFont::Bold : QFont::Normal);
                   });
            toggle(QStringLiteral("Itálico"), current.fontItalic(),
                   [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
            toggle(QStringLiteral("Sublinhado"), current.fontUnderline(),
                   [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); });
            menu->exec(edit->mapToGlobal(at));
        });
        return edit;
    };
    auto makeGrid = [this](const QString &name) {
        // Both grids have three columns, in the order of the SELECT lists in load and of the
        // header labels in applyLanguageTexts.
        auto *grid = new QTableWidget(0, 3, this);
        grid->setObjectName(name);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(grid, &QTableWidget::itemChanged, this, &TfrmTemplateAjuda::markDirty);
        return grid;
    };

    // Summary, with the language button.
    auto *summaryPanel = new QWidget(splitter);
    summaryPanel->setObjectName(QStringLiteral("pnlResumo"));
    auto *summaryLayout = new QVBoxLayout(summaryPanel);
    auto *summaryHeader = new QHBoxLayout;
    lblResumo_ = new QLabel(summaryPanel);
    lblResumo_->setObjectName(QStringLiteral("lblResumo"));
    btnIdioma_ = new QToolButton(summaryPanel);
    btnIdioma_->setObjectName(QStringLiteral("btnIdioma"));
    // The button has two parts: its face goes straight to Portuguese through clicked, and its
    // arrow opens the menu with the three languages.
    btnIdioma_->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(btnIdioma_);
    actPortugues_ = menu->addAction(QStringLiteral("Português"));
    actPortugues_->setObjectName(QStringLiteral("actPortugues"));
    actIngles_ = menu->addAction(QStringLiteral("English"));
    actIngles_->setObjectName(QStringLiteral("actIngles"));
    actEspanhol_ = menu->addAction(QStringLiteral("Español"));
    actEspanhol_->setObjectName(QStringLiteral("actEspanhol"));
    btnIdioma_->setMenu(menu);
    btnIdioma_->setText(QStringLiteral("Português"));
    connect(btnIdioma_, &QToolButton::clicked, this, [this] { escolheIdioma(0); });
    connect(actPortugues_, &QAction::triggered, this, [this] { escolheIdioma(0); });
    connect(actIngles_, &QAction::triggered, this, [this] { escolheIdioma(1); });
    connect(actEspanhol_, &QAction::triggered, this, [this] { escolheIdioma(2); });
    summaryHeader->addWidget(lblResumo_);
    summaryHeader->addStretch();
    summaryHeader->addWidget(btnIdioma_);
    summaryLayout->addLayout(summaryHeader);
    resumo_ = makeEditor(QStringLiteral("dbreResumo"));
    summaryLayout->addWidget(resumo_);

    // Details and video link.
    auto *detailsPanel = new QWidget(splitter);
    detailsPanel->setObjectName(QStringLiteral("pnlDetalhes"));
    auto *detailsLayout = new QVBoxLayout(detailsPanel);
    lblDetalhes_ = new QLabel(detailsPanel);
    lblDetalhes_->setObjectName(QStringLiteral("lblDetalhes"));
    detailsLayout->addWidget(lblDetalhes_);
    detalhes_ = makeEditor(QStringLiteral("dbreDetalhes"));
    detailsLayout->addWidget(detalhes_);
    auto *linkRow = new QHBoxLayout;
    lblVideo_ = new QLabel(detailsPanel);
    lblVideo_->setObjectName(QStringLiteral("lblVideo"));
    // The link has two widgets: this flat button for readers and linkEdit_ for editors. linkEdit_
    // holds the value in both modes, even when hidden, and applyMode copies it to the button.
    linkText_ = new QPushButton(detailsPanel);
    linkText_->setObjectName(QStringLiteral("dbtxtLink"));
    linkText_->setFlat(true);
    linkText_->setCursor(Qt::PointingHandCursor);
    connect(linkText_, &QPushButton::clicked, this, &TfrmTemplateAjuda::dbtxtLinkClick);
    linkEdit_ = new QLineEdit(detailsPanel);
    linkEdit_->setObjectName(QStringLiteral("dbedtLink"));
    linkEdit_->setMaxLength(150);
    // textEdited ignores setText, so loading a link does not mark the window as changed.
    connect(linkEdit_, &QLineEdit::textEdited, this, &TfrmTemplateAjuda::markDirty);
    linkRow->addWidget(lblVideo_);
    linkRow->addWidget(linkText_);
    linkRow->addWidget(linkEdit_, 1);
    detailsLayout->addLayout(linkRow);

    auto *fieldsPanel = new QWidget(splitter);
    fieldsPanel->setObjectName(QStringLiteral("pnlCampos"));
    auto *fieldsLayout = new QVBoxLayout(fieldsPanel);
    lblCampos_ = new QLabel(fieldsPanel);
    lblCampos_->setObjectName(QStringLiteral("lblCampos"));
    fieldsLayout->addWidget(lblCampos_);
    campos_ = makeGrid(QStringLiteral("dbgCampos"));
    fieldsLayout->addWidget(campos_);

    auto *routinesPanel = new QWidget(splitter);
    routinesPanel->setObjectName(QStringLiteral("pnlRotinas"));
    auto *routinesLayout = new QVBoxLayout(routinesPanel);
    auto *routinesHeader = new QHBoxLayout;
    lblRotinas_ = new QLabel(routinesPanel);
    lblRotinas_->setObjectName(QStringLiteral("lblRotinas"));
    aprovadoText_ = new QLabel(routinesPanel);
    aprovadoText_->setObjectName(QStringLiteral("dbtxtAprovado"));
    routinesHeader->addWidget(lblRotinas_);
    routinesHeader->addStretch();
    routinesHeader->addWidget(aprovadoText_);
    routinesLayout->addLayout(routinesHeader);
    rotinas_ = makeGrid(QStringLiteral("dbgRotinas"));
    routinesLayout->addWidget(rotinas_);

    lblDica_ = new QLabel(this);
    lblDica_->setObjectName(QStringLiteral("lblDica"));
    layout->addWidget(lblDica_);

    actSalvar_ = new QAction(this);
    actSalvar_->setObjectName(QStringLiteral("actSalvar"));
    actCancelar_ = new QAction(this);
    actCancelar_->setObjectName(QStringLiteral("actCancelar"));
    actFechar_ = new QAction(this);
    actFechar_->setObjectName(QStringLiteral("actFechar"));
    // An action's shortcut works once the action belongs to a widget, so without this Enter and
    // Escape would not reach the three actions.
    addActions({actSalvar_, actCancelar_, actFechar_});
    connect(actSalvar_, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actCancelar_, &QAction::triggered, this, &TfrmTemplateAjuda::actCancelarExecute);
    connect(actFechar_, &QAction::triggered, this, &TfrmTemplateAjuda::actFecharExecute);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSalvar_ = new QPushButton(this);
    btnSalvar_->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar_ = new QPushButton(this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnFechar_ = new QPushButton(this);
    btnFechar_->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *button : {btnSalvar_, btnCancelar_, btnFechar_}) {
        // Dialog buttons are auto-default otherwise and would take Enter for themselves; here
        // Enter belongs to the shortcut of actSalvar_.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // The buttons go through the actions, so a click and a shortcut take the same path and a
    // disabled action stops both.
    connect(btnSalvar_, &QPushButton::clicked, actSalvar_, &QAction::trigger);
    connect(btnCancelar_, &QPushButton::clicked, actCancelar_, &QAction::trigger);
    connect(btnFechar_, &QPushButton::clicked, actFechar_, &QAction::trigger);
    layout->addLayout(buttons);
}

QString TfrmTemplateAjuda::suffix() const
{
    return t(languages[language_].suffix);
}

// Rewrites each caption from the row of the current language. It reads language_ and title_, so it
// must run again after either changes.
void TfrmTemplateAjuda::applyLanguageTexts()
{
    const LanguageTexts &l = languages[language_];
    setWindowTitle(t(l.caption).arg(title_));
    lblResumo_->setText(t(l.summary));
    lblDetalhes_->setText(t(l.details));
    lblVideo_->setText(t(l.video));
    lblCampos_->setText(t(l.fields));
    lblRotinas_->setText(t(l.routines));
    actSalvar_->setText(t(l.save));
    actCancelar_->setText(t(l.cancel));
    actFechar_->setText(t(l.close));
    btnSalvar_->setText(t(l.save));
    btnCancelar_->setText(t(l.cancel));
    btnFechar_->setText(t(l.close));
    lblDica_->setText(t(l.tip));
    // The third column of both grids shares the description caption, which is why gridTitles holds
    // four titles for six columns.
    campos_->setHorizontalHeaderLabels({t(l.gridTitles[0]), t(l.gridTitles[1]), t(l.description)});
    rotinas_->setHorizontalHeaderLabels({t(l.gridTitles[2]), t(l.gridTitles[3]), t(l.description)});
}

// Sets what can be seen and changed, from readOnly_ and the loaded contents. It has to run again
// after each load, since a load empties the grids and may bring another link.
void TfrmTemplateAjuda::applyMode()
{
    const bool edit = !readOnly_;
    for (QTextEdit *editor : {resumo_, detalhes_}) {
        editor->setReadOnly(readOnly_);
        // In edit mode the custom policy leads to the menu with the formatting entries; readers
        // get no menu.
        editor->setContextMenuPolicy(edit ? Qt::CustomContextMenu : Qt::NoContextMenu);
    }
    linkEdit_->setReadOnly(readOnly_);
    linkEdit_->setVisible(edit);
    for (QTableWidget *grid : {campos_, rotinas_}) {
        grid->setEditTriggers(edit ? QAbstractItemView::AllEditTriggers
                                   : QAbstractItemView::NoEditTriggers);
        // In edit mode an empty last row lets the user add one.
        if (edit && (grid->rowCount() == 0 || !cellText(grid, grid->rowCount() - 1, 0).isEmpty() ||
                     !cellText(grid, grid->rowCount() - 1, 1).isEmpty())) {
            // Adding the row is not an edit by the user, so loading_ is raised meanwhile and then
            // put back as it was. Two filled rows get a blank third; a further call finds that
            // blank row and adds none.
            const bool wasLoading = loading_;
            loading_ = true;
            grid->insertRow(grid->rowCount());
            loading_ = wasLoading;
        }
    }
    aprovadoText_->setVisible(edit);
    lblDica_->setVisible(edit);
    btnSalvar_->setVisible(edit);
    btnCancelar_->setVisible(edit);
    btnFechar_->setVisible(readOnly_);
    actSalvar_->setEnabled(edit);
    actCancelar_->setEnabled(edit);
    // Escape means cancel while editing and close while reading. The shortcut of the action not in
    // use is emptied, because two active actions on one key are ambiguous and Qt would trigger
    // neither.
    actSalvar_->setShortcut(edit ? QKeySequence(Qt::Key_Return) : QKeySequence());
    actCancelar_->setShortcut(edit ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    actFechar_->setShortcut(readOnly_ ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    const bool hasLink = !linkEdit_->text().trimmed().isEmpty();
    linkText_->setText(linkEdit_->text());
    linkText_->setVisible(readOnly_ && hasLink);
    // Readers do not see the video label when there is no link; editors see it beside the empty
    // edit.
    lblVideo_->setVisible(edit || hasLink);
    // A reader is offered English or Spanish only when an approved text exists in that language's
    // table. Editors see both, so that they can write a text that is still absent; a reader
    // without a connection sees neither.
    if (readOnly_ && db_) {
        actIngles_->setVisible(hasApprovedRow(
            QStringLiteral("_EN"),
            QStringLiteral("ERRO ao verificar existência de ajuda no idioma INGLÊS!")));
        actEspanhol_->setVisible(hasApprovedRow(
            QStringLiteral("_ES"),
            QStringLiteral("ERRO ao verificar existência de ajuda no idioma ESPANHOL!")));
    } else {
        actIngles_->setVisible(edit);
        actEspanhol_->setVisible(edit);
    }
}

bool TfrmTemplateAjuda::hasApprovedRow(const QString &tableSuffix, const QString &failure)
{
    try {
        // The table name cannot be a bound parameter, so the suffix is joined to the SQL from the
        // fixed strings of the callers, while the key is bound.
        return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM T_AJUDA") + tableSuffix +
                               QStringLiteral(" WHERE CLASSE = ? AND APROVADO = 'S'"),
                           {helpKey_})
                   .toInt() > 0;
    } catch (const std::exception &e) {
        reportError(failure, QString::fromUtf8(e.what()));
        // A failed check is reported and then counts as no text, which hides the language and
        // leaves the window usable.
        return false;
    }
}

QString TfrmTemplateAjuda::TituloDoCaption(const QString &caption)
{
    QString title = caption;
    // Window titles may carry the decoration: ":: Clientes ::" becomes "Clientes". Without this
    // step the window's own caption would repeat the colons.
    title.remove(QStringLiteral("::"));
    return title.trimmed();
}

QString TfrmTemplateAjuda::AprovadoDescricao(const QString &aprovado)
{
    if (aprovado == QLatin1String("S"))
        return QStringLiteral("Aprovado");
    if (aprovado == QLatin1String("N"))
        return QStringLiteral("Reprovado");
    if (aprovado == QLatin1String("P"))
        return QStringLiteral("Pendente de aprovação");
    // An unknown or empty code gives an empty description, so the label stays blank for a text
    // that does not exist yet.
    return {};
}

void TfrmTemplateAjuda::setModalRunner(std::function<void(TfrmTemplateAjuda &)> runner)
{
    modalRunner() = std::move(runner);
}

void TfrmTemplateAjuda::runModal(TfrmTemplateAjuda &window)
{
    if (modalRunner())
        modalRunner()(window);
    else
        window.exec();
}

void TfrmTemplateAjuda::ShowHelp(QWidget *form)
{
    TfrmTemplateAjuda window(form);
    // The key is the class name without its namespaces: section with -1 takes the part after the
    // last "::", so "tarvo::TfrmExemplo" becomes "TfrmExemplo" and a name without "::" stays
    // whole. Renaming a form class therefore cuts it off from its stored help.
    window.setHelpKey(
        QString::fromLatin1(form->metaObject()->className()).section(QStringLiteral("::"), -1));
    window.setTitle(TituloDoCaption(form->windowTitle()));
    // Key and title must be set before this call, because showing the window loads the text at
    // once. The window lives on the stack and is gone when this returns.
    runModal(window);
}

void TfrmTemplateAjuda::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Loading again then would throw away what the user has typed.
    QDialog::showEvent(event);
    // Every show: the kept window of older callers may be shown for another key.
    if (!event->spontaneous())
        FormShow();
}

void TfrmTemplateAjuda::FormShow()
{
    // Editing is off until the right has been read, so each failure below leaves the window in
    // read mode.
    readOnly_ = true;
    db_ = nullptr;
    try {
        db_ = &db::TRyApplicationContext::ADOConnection();
    } catch (const std::exception &e) {
        reportError(QStringLiteral("Não foi possível conectar à base de dados da Ajuda."),
                    QString::fromUtf8(e.what()));
        applyLanguageTexts();
        applyMode();
        // Without a connection there is nothing to load, but the captions and the mode are still
        // set, so the window opens and can be closed.
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        readOnly_ = !app::UsuarioEditaAjuda(*db_, user.companyCode, user.userCode);
    } catch (const std::exception &) {
        readOnly_ = true; // no right readable: read only
    }
    // Each show starts in Portuguese. load takes the table suffix from language_ and its filter
    // from readOnly_, so both must be settled before it runs.
    language_ = 0;
    applyLanguageTexts();
    load();
    applyMode();
    resumo_->setFocus();
}

// Resets the contents and the identity of the record. Clearing the editors raises their change
// signals, so load sets loading_ before calling this.
void TfrmTemplateAjuda::clearContents()
{
    masterId_.reset();
    aprovado_.clear();
    resumo_->clear();
    detalhes_->clear();
    linkEdit_->clear();
    campos_->setRowCount(0);
    rotinas_->setRowCount(0);
    aprovadoText_->clear();
}

bool TfrmTemplateAjuda::load()
{
    loading_ = true;
    clearContents();
    const QString sfx = suffix();
    // The sentence is replaced before each step, so that the single catch below reports the step
    // that failed.
    QString failure = QStringLiteral("ERRO ao carregar DADOS PRINCIPAIS da ajuda!");
    bool ok = true;
    try {
        QString sql = QStringLiteral("SELECT ID, APROVADO, LINK, RESUMO, DETALHES FROM T_AJUDA") +
                      sfx + QStringLiteral(" WHERE CLASSE = ?");
        // Readers get approved texts only, and a null APROVADO counts as not approved. Editors get
        // the row whatever its state.
        if (readOnly_)
            sql += QStringLiteral(" AND COALESCE(APROVADO, 'N') = 'S'");
        QSqlQuery master = db_->exec(sql, {helpKey_});
        // Finding no row is not an error: masterId_ stays empty, the window stays blank, and
        // saving is then treated as a new text.
        if (master.next()) {
            masterId_ = master.value(0).toInt();
            aprovado_ = master.value(1).toString().trimmed();
            linkEdit_->setText(master.value(2).toString());
            setRichText(resumo_, master.value(3).toString());
            setRichText(detalhes_, master.value(4).toString());
        }
        const QString desc = AprovadoDescricao(aprovado_);
        aprovadoText_->setText(desc);
        // Any code other than S or N gives blue, which covers the pending state.
        const char *colour = aprovado_ == QLatin1String("S")   ? "green"
                             : aprovado_ == QLatin1String("N") ? "red"
                                                               : "blue";
        aprovadoText_->setStyleSheet(QStringLiteral("color: ") + QLatin1String(colour));

        // Appends one grid row per record, with the SELECT columns in grid order. It dereferences
        // masterId_, so it may be called only when a master row was found.
        auto fill = [&](QTableWidget *grid, const QString &sql) {
            QSqlQuery rows = db_->exec(sql, {*masterId_});
            while (rows.next()) {
                const int row = grid->rowCount();
                grid->insertRow(row);
                for (int column = 0; column < 3; ++column)
                    grid->setItem(row, column, new QTableWidgetItem(rows.value(column).toString()));
            }
        };
        if (masterId_) {
            failure = QStringLiteral("ERRO ao carregar CAMPOS da ajuda!");
            fill(campos_, QStringLiteral("SELECT CAMPO, EXTERNO, DESCRICAO FROM T_AJUDA_CAMPOS") +
                              sfx + QStringLiteral(" WHERE ID = ? ORDER BY ID_CAMPO"));
            failure = QStringLiteral("ERRO ao carregar RELAÇÃO COM ROTINAS da ajuda!");
            fill(rotinas_,
                 QStringLiteral(
                     "SELECT NOME_ROTINA, CAMINHO, DESCRICAO FROM T_AJUDA_RELACAO_ROTINAS") +
                     sfx + QStringLiteral(" WHERE ID = ? ORDER BY ID_ROTINA"));
        }
    } catch (const std::exception &e) {
        reportError(failure, QString::fromUtf8(e.what()));
        ok = false;
    }
    // Reached after success and failure alike. dirty_ is cleared last, so the contents just loaded
    // are the state against which later edits count.
    loading_ = false;
    dirty_ = false;
    return ok;
}

void TfrmTemplateAjuda::markDirty()
{
    // The change signals of editors and grids also fire during a load, which must not count as
    // work to be saved.
    if (!loading_)
        dirty_ = true;
}

bool TfrmTemplateAjuda::escolheIdioma(int language)
{
    // Switching reloads the window from another table and would lose unsaved edits, so it is
    // refused without a message while dirty_ is set; the caller sees false.
    if (language < 0 || language > 2 || dirty_)
        return false;
    // Set before load, which takes the table suffix from it.
    language_ = language;
    btnIdioma_->setText((language == 0   ? actPortugues_
                         : language == 1 ? actIngles_
                                         : actEspanhol_)
                            ->text());
    applyLanguageTexts();
    if (db_)
        load();
    // The load has emptied the grids, so this also brings back the blank row for adding in edit
    // mode.
    applyMode();
    return true;
}

// Validates, collects and stores the text of the current language. It returns false and keeps the
// window open if the user may not edit, a required value is missing or the write fails.
bool TfrmTemplateAjuda::actSalvarExecute()
{
    if (readOnly_ || !db_)
        return false;
    // Shows the message, moves the focus to the widget at fault and returns false, so that a check
    // can refuse in one statement.
    auto refuse = [](const QString &message, QWidget *focus) {
        MensagemSistema(message, QStringLiteral("I"));
        focus->setFocus();
        return false;
    };
    if (resumo_->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("Informe o resumo da tela!"), resumo_);

    // Rows left wholly blank (the one offered for adding) are not saved.
    auto rowsOf = [](QTableWidget *grid) {
        QList<QStringList> rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList values{cellText(grid, row, 0).trimmed(), cellText(grid, row, 1).trimmed(),
                               cellText(grid, row, 2).trimmed()};
            // A row counts as soon as one of its trimmed cells has text, so a half-filled row is
            // kept here and refused by the checks below.
            if (!values.join(QString()).isEmpty())
                rows.append(values);
        }
        return rows;
    };
    const QList<QStringList> fields = rowsOf(campos_);
    const QList<QStringList> routines = rowsOf(rotinas_);
    // A field needs its name and its description, while its source in column 1 may stay blank. A
    // routine needs all three values.
    for (const QStringList &field : fields) {
        if (field[0].isEmpty())
            return refuse(QStringLiteral("Informe o nome do campo!"), campos_);
        if (field[2].isEmpty())
            return refuse(QStringLiteral("Informe a descrição do campo!"), campos_);
    }
    for (const QStringList &routine : routines) {
        if (routine[0].isEmpty())
            return refuse(QStringLiteral("Informe o nome da rotina!"), rotinas_);
        if (routine[1].isEmpty())
            return refuse(QStringLiteral("Informe o caminho da rotina!"), rotinas_);
        if (routine[2].isEmpty())
            return refuse(QStringLiteral("Informe a descrição da rotina!"), rotinas_);
    }

    // The right is checked again where the texts are written.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::TextoAjuda texto;
    texto.chave = helpKey_;
    texto.sufixoTabela = suffix();
    texto.idioma = t(languages[language_].code);
    // An empty id marks a text that has no master row yet.
    texto.id = masterId_;
    texto.link = linkEdit_->text().trimmed();
    texto.resumo = richText(resumo_);
    texto.detalhes = richText(detalhes_);
    texto.campos = fields;
    texto.rotinas = routines;
    // Passed to the call below to receive the sentence that is shown if it throws.
    QString failure;
    try {
        const int id = app::GravaTextoAjuda(
            *db_, {user.companyCode, user.userCode, currentUserName(), NomeComputador()}, texto,
            failure);
        // Must come before masterId_ is assigned, since an empty id is what tells a new text from
        // an existing one.
        if (!masterId_)
            aprovado_ = QStringLiteral("S");
        masterId_ = id;
    } catch (const std::exception &e) {
        // The window stays open with dirty_ still set, so the typed text is kept and can be saved
        // again.
        reportError(failure, QString::fromUtf8(e.what()));
        return false;
    }
    dirty_ = false;
    accept();
    return true;
}

void TfrmTemplateAjuda::actCancelarExecute()
{
    // The edits are given up on purpose, so they no longer count as unsaved.
    dirty_ = false;
    reject();
}

void TfrmTemplateAjuda::actFecharExecute()
{
    reject();
}

void TfrmTemplateAjuda::dbtxtLinkClick()
{
    // The address is read from the hidden edit, which holds it in read mode too, and goes through
    // the checks of AbreLinkExterno.
    AbreLinkExterno(linkEdit_->text());
}

// Tells the user first and then writes the same text to a log file of its own, named after the
// moment, for example Log_ajuda_sistema_05_03_24_14_07_09.txt.
void TfrmTemplateAjuda::reportError(const QString &sentence, const QString &detail)
{
    lastError_ = sentence + QStringLiteral("\n\nDetalhes: \n") + detail;
    MensagemSistema(lastError_, QStringLiteral("E"));
    // The program's folder may be read-only: the log goes to the home folder.
    const QString folder = homePath(QStringLiteral("logs_ajuda_sistema"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Log_ajuda_sistema_") +
               QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yy_hh_mm_ss")) +
               QStringLiteral(".txt"));
    // The message has been shown by now, so a log that cannot be opened is skipped without a
    // second error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    const QString stars(108, QLatin1Char('*'));
    out << stars << '\n'
        << QStringLiteral("*** USUÁRIO : ") << currentUserName() << '\n'
        << QStringLiteral("*** ESTAÇÃO  : ") << NomeComputador() << '\n'
        << QStringLiteral("*** MENSAGEM : ") << lastError_ << '\n'
        << stars << '\n';
}

} // namespace tarvo
