/*
 * Lets a user's password, printers and menu look be changed in a window of three tabs. The
 * constructor builds the tabs empty and locked; showing the window runs FormShow, which reads the
 * target user's stored settings into guardada_, and mostraRegistro copies them to the fields.
 * Printers and menu look share one edit state: Alterar unlocks both tabs, Salvar writes the fields
 * and reads the record back, Cancelar returns to guardada_. The password tab works outside that
 * state, and its button sends its own request at once. The user acting (signedIn) and the user
 * changed (usuarioAlvo) are kept apart and can differ.
 */
#include "admin/ui/frm_altera_senha.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/schema.h"
#include "framework/report/raw_printer_list.h"
#include "framework/report/ui/printer_queues.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/main_window_service.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

namespace {

// Asks the application context anew on each call, so no copy of the signed-in user is held in the
// window.
db::TRyApplicationContextUserData signedIn()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

QLineEdit *senha(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The combo is editable, so a name that isn't among the items, such as LPT1, can be typed in. The
// blank first item stands for no choice, which the note on the printers tab describes as using the
// system defaults.
QComboBox *lista(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Room for a printer's name (the columns hold 80 characters).
    combo->setMinimumContentsLength(30);
    combo->addItem(QString());
    combo->addItems(items);
    return combo;
}

// A stored printer that is no longer in the list is still shown, as typed text. Since
// btnSalvarClick reads currentText, saving without touching the field keeps that name. Example:
// with "HP1" stored but not listed, findText gives -1 and the field shows "HP1". An empty text
// finds the blank first item.
void mostraTexto(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

// Selects by the item's data, not by its caption. findData gives -1 for an unknown value, which
// std::max turns into 0, so the first item is shown: blank for the style and colour lists,
// "Clássico" for the menu type.
void mostraValor(QComboBox *combo, const QVariant &value)
{
    combo->setCurrentIndex(std::max(0, combo->findData(value)));
}

// The invoice printer of the company's branch 1, when the invoicing tables are there.
QString impressoraNotaFiscal(db::Database &db)
{
    // A database without the invoicing table or column gives an empty text here, where the query
    // below would fail.
    if (!db::hasColumn(QStringLiteral("NF_CFG_P"), QStringLiteral("IMPRESSORA")))
        return QString();
    return db
        .scalar(QStringLiteral("SELECT IMPRESSORA FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = 1"),
                {db::currentCompany()})
        .toString();
}

} // namespace

TfrmAlterarSenha::TfrmAlterarSenha(QWidget *parent)
    : TfrmAlterarSenha(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// db is kept as a reference and must outlive the window. The three pages have to be built before
// editando(false), which locks the combos and buttons they create. No user data is read here; that
// waits for the first show, so setUsuario can still be called in between.
TfrmAlterarSenha::TfrmAlterarSenha(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmAlterarSenha"));
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    pgcPrincipal->addTab(paginaSenha(), QStringLiteral("&Alteração de Senha"));
    pgcPrincipal->addTab(paginaImpressoras(), QStringLiteral("&Impressoras"));
    pgcPrincipal->addTab(paginaMenu(), QStringLiteral("&Menu"));
    layout->addWidget(pgcPrincipal, 1);
    auto *bottom = new QHBoxLayout;
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Ctrl+F closes the window from whichever tab is in front.
    btnFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    bottom->addStretch();
    bottom->addWidget(btnAjuda);
    bottom->addWidget(btnFechar);
    layout->addLayout(bottom);
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    editando(false);
}

QString TfrmAlterarSenha::Caption()
{
    return QStringLiteral(":: Configuração do Usuário ::");
}

QWidget *TfrmAlterarSenha::paginaSenha()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    edtUsuario = new QLineEdit(page);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setReadOnly(true);
    edtSenhaAtual = senha(page, "edtSenhaAtual");
    edtNovaSenha = senha(page, "edtNovaSenha");
    edtConfirmacao = senha(page, "edtConfirmacao");
    form->addRow(QStringLiteral("Usuário"), edtUsuario);
    form->addRow(QStringLiteral("Senha Atual"), edtSenhaAtual);
    form->addRow(QStringLiteral("Nova Senha"), edtNovaSenha);
    form->addRow(QStringLiteral("Confirmação da Senha"), edtConfirmacao);
    BitBtn1 = new QPushButton(QStringLiteral("&Confirma Alteração de Senha"), page);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    form->addRow(QString(), BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    return page;
}

// The printer lists are gathered once, while the window is being built, so a printer installed
// later appears only in a newly created window.
QWidget *TfrmAlterarSenha::paginaImpressoras()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    QStringList texto;
    // Orders and invoices offer the captions of the text printing choices, while labels and
    // boletos offer the names of the printers Qt finds installed. The two kinds of name shouldn't
    // be mixed in one list, as the chosen text itself is what gets stored.
    for (const report::RawPrinterChoice &c :
         report::ListaImpressorasTexto({}, report::FilasImpressao()))
        texto << c.caption;
    const QStringList todas = QPrinterInfo::availablePrinterNames();
    cbxImpPedido = lista(page, "cbxImpPedido", texto);
    cbxImpNf = lista(page, "cbxImpNf", texto);
    cbxImpEtiqueta = lista(page, "cbxImpEtiqueta", todas);
    cbxImpCodebarUa = lista(page, "cbxImpCodebarUa", todas);
    cbxImpBoleto = lista(page, "cbxImpBoleto", todas);
    form->addRow(QStringLiteral("Pedidos e Impressões Rápidas"), cbxImpPedido);
    form->addRow(QStringLiteral("Documentos Fiscais NF´s"), cbxImpNf);
    form->addRow(QStringLiteral("Automação Logística (Etiquetas/Etiquetas ZodeZev - UF)"),
                 cbxImpEtiqueta);
    form->addRow(QStringLiteral("Etiquetas ZodeZev - UA / Etiqueta GS1-128"), cbxImpCodebarUa);
    lblImpBoleto = new QLabel(QStringLiteral("Boletos"), page);
    lblImpBoleto->setObjectName(QStringLiteral("lblImpBoleto"));
    form->addRow(lblImpBoleto, cbxImpBoleto);
    layout->addLayout(form);

    auto *padrao = new QGroupBox(QStringLiteral("Configurações Padrões do Sistema"), page);
    auto *padraoForm = new QFormLayout(padrao);
    lblPadraoPedido = new QLabel(padrao);
    lblPadraoPedido->setObjectName(QStringLiteral("lblPadraoPedido"));
    lblPadraoNf = new QLabel(padrao);
    lblPadraoNf->setObjectName(QStringLiteral("lblPadraoNf"));
    lblPadraoBoleto = new QLabel(padrao);
    lblPadraoBoleto->setObjectName(QStringLiteral("lblPadraoBoleto"));
    padraoForm->addRow(QStringLiteral("Pedidos e Impressões Rápidas"), lblPadraoPedido);
    padraoForm->addRow(QStringLiteral("Pedidos Documentos Fiscais (NF) (Filial 1)"), lblPadraoNf);
    padraoForm->addRow(QStringLiteral("Boletos e Relatórios Gerais (Padrão do Windows)"),
                       lblPadraoBoleto);
    layout->addWidget(padrao);
    layout->addWidget(new QLabel(QStringLiteral("* Para utilizar as configurações padrões do "
                                                "sistema\nNÃO especifique valores nos campos "
                                                "acima."),
                                 page));
    layout->addWidget(new QLabel(QStringLiteral("* LPT1 = Impressão Local Matricial"), page));
    layout->addStretch();
    layout->addWidget(botoesEdicao(0));
    return page;
}

QWidget *TfrmAlterarSenha::paginaMenu()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    cbxTipoMenu = new QComboBox(page);
    cbxTipoMenu->setObjectName(QStringLiteral("cbxTipoMenu"));
    // The item data, 0 or 1, is the value stored as tipoMenu; 1 is also what makes the style group
    // visible.
    cbxTipoMenu->addItem(QStringLiteral("Clássico"), 0);
    cbxTipoMenu->addItem(QStringLiteral("Aprimorado"), 1);
    form->addRow(QStringLiteral("Tipo Menu"), cbxTipoMenu);
    cbxCorBarra = new QComboBox(page);
    cbxCorBarra->setObjectName(QStringLiteral("cbxCorBarra"));
    cbxCorFonte = new QComboBox(page);
    cbxCorFonte->setObjectName(QStringLiteral("cbxCorFonte"));
    // Both colour lists are filled alike: the caption is what the user sees, the data is the value
    // stored. The blank first item carries an empty string, meaning no colour chosen, and
    // mostraValor falls back to it for a colour that isn't listed.
    for (const auto &[combo, cores] : {std::pair{cbxCorBarra, &coresBarraSuperior()},
                                       std::pair{cbxCorFonte, &coresFonteBarraSuperior()}}) {
        combo->addItem(QString(), QString());
        for (const CorCabecalho &cor : *cores)
            combo->addItem(cor.texto, cor.valor);
    }
    form->addRow(QStringLiteral("Cor da barra superior"), cbxCorBarra);
    form->addRow(QStringLiteral("Cor da fonte (barra superior)"), cbxCorFonte);
    layout->addLayout(form);
    grpEstilo = new QGroupBox(QStringLiteral("Estilo Menu Aprimorado"), page);
    grpEstilo->setObjectName(QStringLiteral("grpEstilo"));
    auto *estilo = new QVBoxLayout(grpEstilo);
    cbxEstiloMenu = new QComboBox(grpEstilo);
    cbxEstiloMenu->setObjectName(QStringLiteral("cbxEstiloMenu"));
    estilo->addWidget(cbxEstiloMenu);
    layout->addWidget(grpEstilo);
    layout->addStretch();
    layout->addWidget(botoesEdicao(1));

    // Connected after the items were added, so filling the list doesn't trigger it. It also stays
    // silent when the index set is the one already current, which is why mostraRegistro sets the
    // group's visibility itself.
    connect(cbxTipoMenu, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { grpEstilo->setVisible(cbxTipoMenu->currentData().toInt() == 1); });
    // Previews on the main window, undone by Cancelar.
    const auto preview = [this] {
        // The previews hang on activated, which Qt emits for a choice made by the user and not for
        // setCurrentIndex. Filling the fields from the record therefore never repaints the main
        // window.
        if (!editando_)
            return;
        const QString barra = cbxCorBarra->currentData().toString();
        const QString fonte = cbxCorFonte->currentData().toString();
        // One colour is enough for a preview, and the other is then passed empty. With both blank
        // the main window isn't called.
        if (!barra.isEmpty() || !fonte.isEmpty())
            tarvo::ui::mainWindowService().aplicaCoresCabecalho(barra, fonte);
    };
    connect(cbxCorBarra, qOverload<int>(&QComboBox::activated), this, preview);
    connect(cbxCorFonte, qOverload<int>(&QComboBox::activated), this, preview);
    connect(cbxEstiloMenu, qOverload<int>(&QComboBox::activated), this, [this] {
        // The blank style has the value 0 and isn't previewed.
        if (editando_ && cbxEstiloMenu->currentData().toInt() > 0)
            tarvo::ui::mainWindowService().aplicaEstiloMenu(cbxEstiloMenu->currentData().toInt());
    });
    return page;
}

// Builds one row of edit buttons and keeps it under the page's index, 0 for printers and 1 for
// menu. The arrays hold two entries, so another page would need them enlarged, along with the loop
// in editando.
QWidget *TfrmAlterarSenha::botoesEdicao(int pagina)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    // Object names must differ between the rows: page 0 gives "btnAlterar", page 1 gives
    // "btnAlterar2".
    const QString sufixo = pagina == 0 ? QString() : QString::number(pagina + 1);
    btnAlterar[pagina] = new QPushButton(QStringLiteral("Alterar"), row);
    btnAlterar[pagina]->setObjectName(QStringLiteral("btnAlterar") + sufixo);
    btnSalvar[pagina] = new QPushButton(QStringLiteral("Salvar"), row);
    btnSalvar[pagina]->setObjectName(QStringLiteral("btnSalvar") + sufixo);
    btnCancelar[pagina] = new QPushButton(QStringLiteral("Cancelar"), row);
    btnCancelar[pagina]->setObjectName(QStringLiteral("btnCancelar") + sufixo);
    for (QPushButton *b : {btnAlterar[pagina], btnSalvar[pagina], btnCancelar[pagina]})
        layout->addWidget(b);
    // The focus is set after btnAlterarClick, because until then the combo is disabled and Qt
    // gives no focus to a disabled widget.
    connect(btnAlterar[pagina], &QPushButton::clicked, this, [this, pagina] {
        btnAlterarClick();
        (pagina == 0 ? static_cast<QWidget *>(cbxImpPedido) : cbxTipoMenu)->setFocus();
    });
    // Either row's Salvar stores the fields of both tabs, and either Cancelar drops the changes of
    // both.
    connect(btnSalvar[pagina], &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar[pagina], &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    return row;
}

// A visible window reloads at once for the new user, which drops an edit in progress; a hidden one
// loads when it is next shown.
void TfrmAlterarSenha::setUsuario(int codigo)
{
    usuario_ = codigo;
    if (isVisible())
        FormShow();
}

// Example: setUsuario(12) makes 12 the target; 0, or a negative code, falls back to the signed-in
// user.
int TfrmAlterarSenha::usuarioAlvo() const
{
    return usuario_ > 0 ? usuario_ : signedIn().userCode;
}

void TfrmAlterarSenha::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Loads everything the window shows and ends in the locked state. The style list has to be filled
// before mostraRegistro looks up the stored style in it, otherwise the blank item would be
// selected.
void TfrmAlterarSenha::FormShow()
{
    pgcPrincipal->setCurrentIndex(0);
    // FormShow runs again on later shows, so the list is emptied first to keep the styles from
    // piling up. The blank item with value 0 stays the only one when the style table is missing.
    cbxEstiloMenu->clear();
    cbxEstiloMenu->addItem(QString(), 0);
    if (db::hasColumn(QStringLiteral("TESTILO_MENU"), QStringLiteral("COD_ESTILO"))) {
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT COD_ESTILO, DESCRICAO FROM TESTILO_MENU ORDER BY COD_ESTILO"));
        while (q.next())
            cbxEstiloMenu->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    const int empresa = db::currentCompany();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT APELIDO, NOME FROM TUSUARIOS WHERE"
                                          " COD_EMPRESA = ? AND COD_USER = ?"),
                           {empresa, usuarioAlvo()});
    if (q.next()) {
        edtUsuario->setText(q.value(0).toString());
        nome_ = q.value(1).toString();
    }
    // The boleto printer is the administrator's (never a user picked by name).
    const bool administrador = app::UsuarioEhAdministrador(db_, empresa, signedIn().userCode);
    // The right is that of the signed-in user, not of the user shown. For others the field is
    // hidden but still filled, so btnSalvarClick hands its stored text on unchanged.
    lblImpBoleto->setVisible(administrador);
    cbxImpBoleto->setVisible(administrador);
    lblPadraoPedido->setText(db::TRyConnectionConfig::GetPrinterPath());
    lblPadraoNf->setText(impressoraNotaFiscal(db_));
    lblPadraoBoleto->setText(QPrinterInfo::defaultPrinterName());
    guardada_ = LeConfiguracaoUsuario(db_, empresa, usuarioAlvo());
    editando(false);
    mostraRegistro();
}

// Copies guardada_ to the fields without reading the database, which lets Alterar and Cancelar use
// it to drop whatever the fields held.
void TfrmAlterarSenha::mostraRegistro()
{
    mostraTexto(cbxImpPedido, guardada_.impressoraPedido);
    mostraTexto(cbxImpNf, guardada_.impressoraNf);
    mostraTexto(cbxImpEtiqueta, guardada_.impressoraEtiqueta);
    mostraTexto(cbxImpCodebarUa, guardada_.impressoraCodebarUa);
    mostraTexto(cbxImpBoleto, guardada_.impressoraBoleto);
    mostraValor(cbxTipoMenu, guardada_.tipoMenu);
    mostraValor(cbxEstiloMenu, guardada_.estiloMenu);
    mostraValor(cbxCorBarra, guardada_.corBarraSuperior);
    mostraValor(cbxCorFonte, guardada_.corFonteBarraSuperior);
    grpEstilo->setVisible(guardada_.tipoMenu == 1);
}

// Switches the buttons and the combos of both tabs together, so a record is never open on one tab
// and locked on the other. The null checks let it run even where a page hasn't been built yet.
void TfrmAlterarSenha::editando(bool sim)
{
    editando_ = sim;
    for (int i = 0; i < 2; ++i) {
        if (!btnAlterar[i])
            continue;
        btnAlterar[i]->setEnabled(!sim);
        btnSalvar[i]->setEnabled(sim);
        btnCancelar[i]->setEnabled(sim);
    }
    for (QComboBox *c : {cbxImpPedido, cbxImpNf, cbxImpEtiqueta, cbxImpCodebarUa, cbxImpBoleto,
                         cbxTipoMenu, cbxEstiloMenu, cbxCorBarra, cbxCorFonte})
        if (c)
            c->setEnabled(sim);
}

// Uses guardada_, not the fields, so callers must have it up to date first. Unlike the preview it
// passes the colours even when both are empty.
void TfrmAlterarSenha::aplicaCores()
{
    tarvo::ui::mainWindowService().aplicaCoresCabecalho(guardada_.corBarraSuperior,
                                                        guardada_.corFonteBarraSuperior);
}

void TfrmAlterarSenha::BitBtn1Click()
{
    // Whether the current password is asked for follows from the field being enabled; the user
    // register disables it when it opens the window for another user.
    const AlteracaoSenha pedido{.empresa = db::currentCompany(),
                                .usuarioAcao = signedIn().userCode,
                                .usuario = usuarioAlvo(),
                                .pedeSenhaAtual = edtSenhaAtual->isEnabled(),
                                .senhaAtual = edtSenhaAtual->text(),
                                .novaSenha = edtNovaSenha->text(),
                                .confirmacao = edtConfirmacao->text()};
    // An empty result means the password was changed. A refusal says which field is at fault,
    // while an exception is shown as an error; in both cases the window stays open with the texts
    // typed.
    std::optional<RecusaSenha> recusa;
    try {
        recusa = AlteraSenhaUsuario(db_, pedido);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    if (recusa) {
        MensagemSistema(recusa->mensagem, QStringLiteral("I"));
        // Puts the cursor where the correction is needed: current password, new password, or the
        // confirmation for the remaining case.
        QLineEdit *campo = recusa->campo == CampoSenha::Atual  ? edtSenhaAtual
                           : recusa->campo == CampoSenha::Nova ? edtNovaSenha
                                                               : edtConfirmacao;
        campo->setFocus();
        return;
    }
    MensagemSistema(QStringLiteral("Senha alterada com sucesso"), QStringLiteral("I"));
    close();
}

// Editing starts from the values last read into guardada_, not from a fresh read of the database.
void TfrmAlterarSenha::btnAlterarClick()
{
    mostraRegistro();
    editando(true);
}

void TfrmAlterarSenha::btnSalvarClick()
{
    if (!editando_)
        return;
    // The fields go into a separate record, so guardada_ keeps the stored values if the write
    // fails and Cancelar can still return to them.
    ConfiguracaoUsuario c;
    c.impressoraPedido = cbxImpPedido->currentText();
    c.impressoraNf = cbxImpNf->currentText();
    c.impressoraEtiqueta = cbxImpEtiqueta->currentText();
    c.impressoraCodebarUa = cbxImpCodebarUa->currentText();
    c.impressoraBoleto = cbxImpBoleto->currentText();
    c.tipoMenu = cbxTipoMenu->currentData().toInt();
    c.estiloMenu = cbxEstiloMenu->currentData().toInt();
    c.corBarraSuperior = cbxCorBarra->currentData().toString();
    c.corFonteBarraSuperior = cbxCorFonte->currentData().toString();
    const int empresa = db::currentCompany();
    bool reinicio = false;
    try {
        // Takes both the acting user and the target user. The result tells whether the notice
        // about restarting for the menu style has to be shown.
        reinicio = GravaConfiguracaoUsuario(db_, empresa, signedIn().userCode, usuarioAlvo(), c);
    } catch (const std::exception &e) {
        // The record stays in edit.
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    if (reinicio)
        MensagemSistema(avisoReinicioEstilo(nome_), QStringLiteral("I"));
    // Read back instead of copied from c, so the fields show what the configuration reader now
    // returns. This must come before mostraRegistro and aplicaCores, which both work from
    // guardada_.
    guardada_ = LeConfiguracaoUsuario(db_, empresa, usuarioAlvo());
    editando(false);
    mostraRegistro();
    aplicaCores();
}

// Nothing was written during the edit, so going back needs no database access: the fields and the
// main window's header colours are set from guardada_ again.
void TfrmAlterarSenha::btnCancelarClick()
{
    editando(false);
    mostraRegistro();
    aplicaCores();
}

} // namespace tarvo::admin::ui
