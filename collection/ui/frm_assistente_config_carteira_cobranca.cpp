/*
 * Runs the wizard that creates, edits, imports and exports a collection portfolio. The choice on
 * the start page fixes a route, and the pages off that route are skipped. All pages share one
 * record, carteira_: carregaCampos spreads it over the widgets linked by column name, and
 * coletaCampos gathers it back once a page's check has passed. Nothing of it is stored until
 * GravaCarteira runs, on leaving the FIDC page or through a shortcut button, and estado_ and
 * original_ tell whether that save is for a new or an existing record. Closing goes through
 * EncerraAssistente, while the main menu stays disabled for as long as the wizard is open.
 */
#include "collection/ui/frm_assistente_config_carteira_cobranca.h"

#include "commercial/ui/frm_cpg.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/report_template.h"
#include "framework/report/ui/report_designer.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "collection/config_carteira_arquivo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <memory>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Holds what runs the dynamic text dialog. It starts empty, and btnTextoDinamicoClick then falls
// back to exec().
std::function<void(QDialog &)> &modalTextoDinamico()
{
    static std::function<void(QDialog &)> runner;
    return runner;
}

// Returns a reference to the pointer, so that the constructor can set it and the destructor and
// closeEvent can clear it. It does not own the wizard.
TfrmAssistenteConfigCarteiraCobranca *&instancia()
{
    static TfrmAssistenteConfigCarteiraCobranca *i = nullptr;
    return i;
}

// The main window's menu pages, disabled while the wizard is open.
void habilitaMenuPrincipal(bool habilitar)
{
    // The menu is found by object name below any top-level window, so this code needs no link to
    // the main window's class. Where no pgcMenu exists, nothing happens.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *menu = top->findChild<QTabWidget *>(u"pgcMenu"_s))
            menu->setEnabled(habilitar);
}

// The answer is the "valor" property of the checked button, not its caption. With no button
// checked the result is an empty text, which callers treat as no choice made.
QString valorGrupo(const QGroupBox *g)
{
    for (const QRadioButton *r : g->findChildren<QRadioButton *>())
        if (r->isChecked())
            return r->property("valor").toString();
    return {};
}

// Checks the button whose "valor" matches. A value that no button has, such as an empty text,
// leaves the whole group unchecked. Setting a button this way sends toggled but not clicked, so
// handlers connected to clicked react to the user alone.
void defineGrupo(QGroupBox *g, const QString &valor)
{
    for (QRadioButton *r : g->findChildren<QRadioButton *>()) {
        const bool marca = r->property("valor").toString() == valor;
        if (!marca && r->isChecked()) {
            // A checked button in an exclusive group refuses to be unchecked, so exclusivity is
            // lifted for the moment of the change.
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        } else if (marca) {
            r->setChecked(true);
        }
    }
}

bool vazio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// The query must give the key in its first column and the text to show in its second. The current
// choice is read before the list is cleared and looked up again afterwards; when its key is no
// longer there, findData gives -1 and the combo ends with nothing selected. Signals are blocked
// meanwhile, so a refill does not look like a choice by the user.
void preencheCombo(QComboBox *c, db::Database &db, const QString &sql, const QVariantList &params)
{
    const QVariant atual = c->currentData();
    const QSignalBlocker bloqueio(c);
    c->clear();
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        c->addItem(q.value(1).toString(), q.value(0));
    c->setCurrentIndex(atual.isValid() ? c->findData(atual) : -1);
}

} // namespace

TfrmAssistenteConfigCarteiraCobranca::TfrmAssistenteConfigCarteiraCobranca(QWidget *parent)
    : TfrmAssistenteConfigCarteiraCobranca(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the wizard in a fixed order. The pages come first, since their ids and widgets are what
// the hooks and connections refer to; then the lists are filled, the start page is shown and the
// main menu is disabled.
TfrmAssistenteConfigCarteiraCobranca::TfrmAssistenteConfigCarteiraCobranca(db::Database &db,
                                                                           QWidget *parent)
    : ui::Wizard(parent), db_(db)
{
    setObjectName(u"frmAssistenteConfigCarteiraCobranca"_s);
    setWindowTitle(Caption());
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    empresa_ = db::currentCompany();
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    usuario_ = u.userCode;
    nomeUsuario_ = u.name;
    instancia() = this;

    montaPaginas();
    setBackCaption(u"Anterior"_s);
    setDefaultNextCaption(u"Próximo "_s);
    setFinishCaption(u"Concluir"_s);
    setCancelCaption(u"Cancelar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    // The end page offers Finish and Help; the others Back, Next, Cancel and Help.
    const auto botoes = [this](int pagina) {
        setButtonLayout(pagina == pagFim
                            ? QList<QWizard::WizardButton>{QWizard::HelpButton, QWizard::Stretch,
                                                           QWizard::CustomButton3}
                            : QList<QWizard::WizardButton>{
                                  QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                                  QWizard::CustomButton2, QWizard::CancelButton});
    };
    // Applied once by hand, since the connection below answers only to later page changes.
    botoes(pagInicio);
    connect(this, &QWizard::currentIdChanged, this, botoes);
    connect(this, &QWizard::helpRequested, this, [this] { AbreAjuda(); });
    // Cancelling first comes here with fechando_ off: the wizard asks, and false leaves the
    // closing to EncerraAssistente. That closing rejects the dialog and leads back here, where
    // true lets it through.
    onCancel = [this] {
        // Closing asked already (closing a dialog rejects it).
        if (fechando_)
            return true;
        // The portfolio is saved on leaving the FIDC page, so up to there the question warns that
        // changes will be lost. The comparison relies on the page ids rising in the order of
        // montaPaginas.
        EncerraAssistente(currentId() <= pagFidc);
        return false;
    };
    onFinish = [this] {
        if (fechando_)
            return true;
        EncerraAssistente(false);
        return false;
    };
    ligaPaginas();
    ligaConfiguracao();
    carregaListas();
    resize(884 + 190, 604);
    start(pagInicio);
    habilitaMenuPrincipal(false);
}

// Clears the pointer only if it still refers to this wizard, so that a newer one is not forgotten.
// closeEvent does the same work earlier, but a wizard destroyed without being closed passes only
// through here.
TfrmAssistenteConfigCarteiraCobranca::~TfrmAssistenteConfigCarteiraCobranca()
{
    if (instancia() == this)
        instancia() = nullptr;
    habilitaMenuPrincipal(true);
}

QString TfrmAssistenteConfigCarteiraCobranca::Caption()
{
    return u":: Assistente de Configuração de Carteira de Cobrança ::"_s;
}

TfrmAssistenteConfigCarteiraCobranca *TfrmAssistenteConfigCarteiraCobranca::Instancia()
{
    return instancia();
}

// Every page in its order, built here and nowhere else; the homologation pages get their
// widgets once the portfolio is saved.
void TfrmAssistenteConfigCarteiraCobranca::montaPaginas()
{
    // The order of these calls matters beyond what the user sees. The ids serve as positions from
    // 0 to stepCount() - 1, saiInicio takes every id from pagMetodo to pagRetorno as the full
    // route, and the cancel question compares with pagFidc. A page added in between joins the
    // route of new and edited portfolios by itself.
    pagInicio = addStep(u"Início"_s, u"Início"_s,
                        u"Bem vindo ao Assistente de Configuração de Carteira de Cobrança da "
                        "Tarvo!"_s,
                        criaInicio());
    pagMetodo = addStep(u"Método de Geração"_s, u"Método de Geração"_s,
                        u"Escolha o método de geração "_s, criaMetodo());
    pagDadosBancarios =
        addStep(u"Dados Bancários"_s, u"Dados Bancários"_s,
                u"Informe o Banco, Carteira, Agência, Conta Corrente e outros dados referentes a "
                "cobrança "_s,
                criaDadosBancarios());
    pagLayoutBoleto =
        addStep(u"Layout do Boleto"_s, u"Layout do Boleto"_s,
                u"Defina textos que poderão ser impressos no boleto"_s, criaLayoutBoleto());
    pagConfigAdicionais =
        addStep(u"Configurações Adicionais"_s, u"Configurações Adicionais"_s,
                u"Preencha os campos conforme necessidade da carteira"_s, criaConfigAdicionais());
    pagCaixasBancos =
        addStep(u"Caixas e Bancos"_s, u"Caixas e Bancos"_s,
                u"Defina como será a integração com o Caixas e Bancos"_s, criaCaixasBancos());
    pagDiretorios = addStep(u"Diretórios"_s, u"Diretórios"_s,
                            u"Crie e informe os diretórios e arquivos necessários para a geração "
                            "dos boletos e armazenamento de arquivos de remessa e retorno"_s,
                            criaDiretorios());
    pagFidc = addStep(u"FIDC"_s, u"FIDC"_s,
                      u"Caso emissão de boletos trabalhando com FIDC, cadastrar os dados "
                      "correspondentes."_s,
                      criaFidc());
    pagCondicaoPagamento =
        addStep(u"Condição de Pagamento"_s, u"Condição de Pagamento"_s,
                u"Cadastre ou vincule uma condição de pagamento com parâmetro de boleto (com o "
                "tipo BT) a carteira de cobrança criada para emissão dos boletos"_s,
                new QWidget);
    // Homologation: the pages are made for the saved portfolio on entering them.
    pagBoletosHomologacao =
        addStep(u"Emitir Boletos Homologação"_s, u"Emitir Boletos Homologação"_s,
                u"Crie boletos de homologação em PDF da carteira de cobrança "
                "para serem enviados ao banco"_s,
                nullptr);
    pagRemessa =
        addStep(u"Gerar Arquivo de Remessa"_s, u"Gerar Arquivo de Remessa"_s,
                u"Gere o arquivo de remessa dos boletos emitidos anteriormente"_s, nullptr);
    pagEmail = addStep(u"Enviar E-mail"_s, u"Enviar E-mail"_s,
                       u"Envie os boletos em PDF e a remessa por e-mail"_s, nullptr);
    pagRetorno = addStep(u"Integrar Arquivo de Retorno"_s, u"Integrar Arquivo de Retorno"_s,
                         u"Integre o arquivo de retorno do banco com as informações de "
                         "registro, liquidação e outras"_s,
                         nullptr);
    pagExportar = addStep(u"Exportar"_s, u"Exportar"_s,
                          u"Exportar dados de uma Carteira de Cobrança"_s, criaExportar());
    pagImportar = addStep(u"Importar"_s, u"Importar"_s,
                          u"Importar dados de uma Carteira de Cobrança"_s, criaImportar());
    pagFim = addStep(u"Fim!"_s, u"Fim!"_s, QString(), criaFim());
}

// Sets which buttons work on which page and ties each page to its entry and exit steps. An exit
// hook that answers false keeps the user on the page.
void TfrmAssistenteConfigCarteiraCobranca::ligaPaginas()
{
    using D = Direction;
    for (int id = 0; id < stepCount(); ++id)
        setFinishEnabled(id, id == pagFim);
    for (int id : {pagMetodo, pagRetorno, pagExportar, pagImportar, pagFim})
        setBackEnabled(id, false);
    setNextEnabled(pagFim, false);
    // Until the start page is left, no other page is on the route.
    defineRota({pagInicio});

    // The route is fixed on leaving the start page; its first page follows the choice.
    setNextTarget(pagInicio, [this] {
        return rbImportar->isChecked()   ? pagImportar
               : rbExportar->isChecked() ? pagExportar
                                         : pagMetodo;
    });
    // Checks of this form run on Next alone: going back is never held up by a half-filled page,
    // and what was typed there stays in the widgets.
    setLeaveHook(pagInicio, [this](D d) { return d != D::Next || saiInicio(); });
    setLeaveHook(pagMetodo, [this](D d) {
        if (d == D::Next) {
            // The method decides which fields are mandatory, so the marks are renewed here, before
            // the pages that carry them are reached.
            coletaCampos();
            DefineObrigatoriosMetodo();
        }
        return true;
    });
    setEnterHook(pagDadosBancarios, [this](D) { entraDadosBancarios(); });
    setLeaveHook(pagDadosBancarios, [this](D d) {
        return d != D::Next || verifica(pagDadosBancarios, ValidaDadosBancarios());
    });
    setEnterHook(pagLayoutBoleto, [this](D) { entraLayoutBoleto(); });
    setLeaveHook(pagLayoutBoleto, [this](D d) {
        if (d != D::Next)
            return true;
        if (!verifica(pagLayoutBoleto, ValidaLayoutBoleto()))
            return false;
        // Runs on leaving this page so that the capture model is already set, and its fields shown
        // or hidden, when the next page opens.
        AjustaModeloCaptura();
        return true;
    });
    setEnterHook(pagConfigAdicionais, [this](D) { entraConfigAdicionais(); });
    setLeaveHook(pagConfigAdicionais, [this](D d) {
        return d != D::Next || verifica(pagConfigAdicionais, ValidaOutrosDados());
    });
    setEnterHook(pagCaixasBancos, [this](D) { ExibeCamposCaixasBancos(); });
    setLeaveHook(pagCaixasBancos, [this](D d) {
        return d != D::Next || verifica(pagCaixasBancos, ValidaCaixasBancos());
    });
    setEnterHook(pagDiretorios, [this](D) { entraDiretorios(); });
    setLeaveHook(pagDiretorios, [this](D d) {
        return d != D::Next || verifica(pagDiretorios, ValidaDiretorios());
    });
    setEnterHook(pagFidc, [this](D) {
        // Back after a failed save and here again: the corrected portfolio may be saved.
        setNextEnabled(pagFidc, true);
        // A new portfolio whose group is still blank takes the answer from the record; a choice
        // already made on the page is left alone.
        if (estado_ == Estado::Insercao && valorGrupo(rgFidc).isEmpty())
            defineGrupo(rgFidc, carteira_.campos.value(u"FIDC"_s).toString());
    });
    setLeaveHook(pagFidc, [this](D d) {
        if (d != D::Next)
            return true;
        if (!ValidaFidc())
            return false;
        // The first point where the portfolio reaches the database. After a failed save Next is
        // turned off, so the user has to go back; entering the page again turns it on.
        if (!GravaCarteira()) {
            setNextEnabled(pagFidc, false);
            return false;
        }
        return true;
    });
    setEnterHook(pagCondicaoPagamento, [this](D) { entraCondicaoPagamento(); });
    // The direction is ignored: an open edit in the payment condition window holds the user in
    // both ways.
    setLeaveHook(pagCondicaoPagamento, [this](D) { return CondicaoPagamentoGravada(); });
    ligaHomologacao();
    // Next stays off until the page has done its work. btnExportarClick turns it on after writing
    // the file, while an import leaves its page through aplicaImportacao instead.
    for (int id : {pagExportar, pagImportar})
        setEnterHook(id, [this, id](D) { setNextEnabled(id, false); });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] { EncerraAssistente(false); });
    // Undoes what an import leaves behind: the locked fields, the import flag and the disabled
    // Back button of the bank page. The route shrinks to the start page, so the next choice begins
    // afresh.
    connect(btnVoltarInicio, &QPushButton::clicked, this, [this] {
        HabilitaCamposConfiguracao(true);
        importado_ = false;
        estado_ = Estado::Nenhum;
        setBackEnabled(pagDadosBancarios, true);
        defineRota({pagInicio});
        goTo(pagInicio, false);
    });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    // Saves first, so that the target page works on a stored portfolio; a failed save leaves the
    // user where he is. The target is taken off the skipped pages before the jump, in case the
    // current route leaves it out.
    const auto atalho = [this](int destino) {
        if (!GravaCarteira())
            return;
        setSkipped(destino, false);
        goTo(destino, false);
    };
    connect(btnIrBoletos, &QPushButton::clicked, this,
            [this, atalho] { atalho(pagBoletosHomologacao); });
    connect(btnIrRetorno, &QPushButton::clicked, this, [this, atalho] { atalho(pagRetorno); });
}

// Sets the flag of every page, so each call replaces the former route completely. The start page
// is kept even when it is not in the list.
void TfrmAssistenteConfigCarteiraCobranca::defineRota(const QList<int> &paginas)
{
    for (int id = 0; id < stepCount(); ++id)
        setSkipped(id, id != pagInicio && !paginas.contains(id));
}

// The check has already run when this is called, since its result is the argument, and it may have
// moved the focus. What is left here is to set or clear the marks and pass the result on.
bool TfrmAssistenteConfigCarteiraCobranca::verifica(int pagina, bool ok)
{
    if (ok)
        clearMandatoryMarks(pagina);
    else
        markMandatoryFields(pagina);
    return ok;
}

void TfrmAssistenteConfigCarteiraCobranca::MarcaCamposObrigatorios()
{
    markMandatoryFields(currentId());
}

// Fixes the route from the chosen option and prepares the record for a new or an edited portfolio.
// It answers false, keeping the user on the start page, when editing is chosen without a
// portfolio. Import and export load nothing yet: their pages do that when their button is pressed.
bool TfrmAssistenteConfigCarteiraCobranca::saiInicio()
{
    QList<int> rota;
    for (int id = pagMetodo; id <= pagRetorno; ++id)
        rota.append(id);
    rota.append(pagFim);
    if (rbNova->isChecked()) {
        // The shortcut buttons jump to the homologation and return pages; they are offered for an
        // edited portfolio and hidden for a new one.
        btnIrBoletos->hide();
        btnIrRetorno->hide();
        defineRota(rota);
        NovaCarteira();
    } else if (rbEditar->isChecked()) {
        if (carteiras_.isEmpty() || cbbCarteira->currentIndex() < 0 ||
            vazio(cbbCarteira->currentText())) {
            MensagemSistema(u"Selecione a carteira de cobrança!"_s, u"I"_s);
            cbbCarteira->setFocus();
            return false;
        }
        btnIrBoletos->show();
        btnIrRetorno->show();
        // The route is set before the record is read, so that the pages are in place when the
        // fields are filled.
        defineRota(rota);
        EditaCarteira();
    } else if (rbImportar->isChecked()) {
        defineRota({pagImportar, pagFim});
    } else {
        defineRota({pagExportar, pagFim});
    }
    return true;
}

// Ties a widget to a column of the record. carregaCampos, coletaCampos and
// HabilitaCamposConfiguracao work through this map, so a field linked here is loaded and collected
// without further code, as long as its widget is of a type they handle.
void TfrmAssistenteConfigCarteiraCobranca::vincula(const QString &coluna, QWidget *campo)
{
    campos_.insert(coluna, campo);
    campo->setProperty("coluna", coluna);
}

// Read from the radio buttons and not from carteira_, so it is right even before the page has been
// collected.
collection::TipoMotorBoleto TfrmAssistenteConfigCarteiraCobranca::metodo() const
{
    return collection::LeTipoMotorBoleto(valorGrupo(rgMetodo));
}

// Spreads the record over the linked widgets, on all pages at once. The type of the widget decides
// how a value is shown; a null becomes an empty text, no selection, an unchecked box or an
// unchecked group.
void TfrmAssistenteConfigCarteiraCobranca::carregaCampos()
{
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) {
        const QVariant v = carteira_.campos.value(it.key());
        QWidget *w = it.value();
        // Keeps a combo or text field from reporting the load as a change, which for the bank
        // would run bancoSaida. For a group box it blocks the box alone: the radio buttons inside
        // still send toggled, so the fields that depend on them follow.
        const QSignalBlocker bloqueio(w);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // Fields of type "N" show two decimals and a comma, without thousands separators:
            // 1234.5 becomes 1234,50. coletaCampos reads that form back.
            const QString tipo = e->property("tipoCampo").toString();
            e->setText(v.isNull()       ? QString()
                       : tipo == u"N"_s ? QString::number(v.toDouble(), 'f', 2).replace(u'.', u',')
                                        : v.toString().trimmed());
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // Tries the value as it is, then its trimmed text, and last compares each item's key
            // as text, so that "1" in the record finds an item holding the number 1. If all three
            // fail, the combo shows no selection.
            int i = v.isNull() ? -1 : c->findData(v);
            if (i < 0 && !v.isNull())
                i = c->findData(v.toString().trimmed());
            if (i < 0 && !v.isNull())
                for (int k = 0; k < c->count(); ++k)
                    if (c->itemData(k).toString() == v.toString().trimmed())
                        i = k;
            c->setCurrentIndex(i);
        } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
            k->setChecked(v.toString() == u"S"_s);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            defineGrupo(g, v.isNull() ? QString() : v.toString().trimmed());
        }
    }
    // Replaces the grid's rows, so options of a portfolio loaded earlier do not linger.
    carregaOpcoes(carteira_.opcoes);
    // The collection types follow the bank just set.
    CarregaTiposCobranca();
}

// The way back from carregaCampos: reads every linked widget, whichever page it is on, and
// overwrites the record. Blank texts, unselected combos and unchecked groups become null. Columns
// without a widget keep the value they have, except for those set apart below.
void TfrmAssistenteConfigCarteiraCobranca::coletaCampos()
{
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) {
        QWidget *w = it.value();
        QVariant v;
        const QString tipo = w->property("tipoCampo").toString();
        QString texto;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            texto = e->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texto = valorGrupo(g);
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            v = c->currentIndex() < 0 ? QVariant() : c->currentData();
        } else if (auto *k = qobject_cast<QCheckBox *>(w)) {
            // A check box has no blank state: unchecked is stored as "N", even where the record
            // held null.
            v = k->isChecked() ? u"S"_s : u"N"_s;
        } else if (vazio(texto)) {
            v = QVariant();
        } else if (tipo == u"I"_s) {
            v = texto.trimmed().toLongLong();
        } else if (tipo == u"N"_s) {
            // Points count as thousands separators and are dropped, then the comma becomes the
            // decimal point: 1.234,50 turns into 1234.50. Removing the points has to come first,
            // or the new decimal point would go with them.
            v = QString(texto).replace(u'.', QString()).replace(u',', u'.').toDouble();
        } else {
            v = texto;
        }
        carteira_.campos.insert(it.key(), v);
    }
    // The screen shows the number with its punctuation but the record keeps digits alone. This
    // must follow the loop, which has just stored the text as typed. With no digit left the column
    // becomes null.
    QString cnpj = carteira_.campos.value(u"CNPJ_FIDC"_s).toString();
    cnpj.remove(QRegularExpression(u"[^0-9]"_s));
    carteira_.campos.insert(u"CNPJ_FIDC"_s, cnpj.isEmpty() ? QVariant() : QVariant(cnpj));
    // The options are rebuilt from the grid in row order; blank rows, such as one just added and
    // not filled in, are left out.
    carteira_.opcoes.clear();
    for (int r = 0; r < grdDadosAdicionais->rowCount(); ++r)
        if (auto *item = grdDadosAdicionais->item(r, 0); item && !vazio(item->text()))
            carteira_.opcoes.append(item->text().trimmed());
}

// Collects first, so the copy returned includes what is typed on the pages but not yet stored.
CarteiraEditada TfrmAssistenteConfigCarteiraCobranca::carteiraAtual()
{
    coletaCampos();
    return carteira_;
}

void TfrmAssistenteConfigCarteiraCobranca::carregaOpcoes(const QStringList &opcoes)
{
    grdDadosAdicionais->setRowCount(0);
    for (const QString &o : opcoes) {
        const int r = grdDadosAdicionais->rowCount();
        grdDadosAdicionais->insertRow(r);
        grdDadosAdicionais->setItem(r, 0, new QTableWidgetItem(o));
    }
}

// Fills the combos that do not depend on other fields. The collection types are missing here
// because they follow the bank, in CarregaTiposCobranca.
void TfrmAssistenteConfigCarteiraCobranca::carregaListas()
{
    preencheCombo(dblkcbbBanco, db_,
                  u"SELECT COD_BAN, NOME FROM CB_BANCOB WHERE COD_EMP = ? ORDER BY NOME"_s,
                  {empresa_});
    // Both combos offer only the entries that CX_PORTADOR_USUARIO links to the current user.
    for (QComboBox *c : {dblkcbbPortador, dblkcbbPortadorCP})
        preencheCombo(c, db_,
                      u"SELECT P.COD_PORT, P.DESCRICAO FROM CX_PORTADOR P"
                      " JOIN CX_PORTADOR_USUARIO U ON U.COD_EMP = P.COD_EMP"
                      " AND U.COD_FIL = P.COD_FIL AND U.COD_PORT = P.COD_PORT"
                      " WHERE P.COD_EMP = ? AND U.COD_USER = ? ORDER BY P.DESCRICAO"_s,
                      {empresa_, usuario_});
    preencheCombo(dblkcbbConta, db_,
                  u"SELECT C.COD_CTA, C.DESCRICAO FROM CX_CONTAS C"
                  " JOIN CX_GRUPO G ON G.COD_EMP = C.COD_EMP AND G.COD_FIL = C.COD_FIL"
                  " AND G.COD_GRUPO = C.COD_GRUPO WHERE C.COD_EMP = ? ORDER BY C.DESCRICAO"_s,
                  {empresa_});
    preencheCombo(cbbFilialCobranca, db_,
                  u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ?"
                  " ORDER BY COD_DIV"_s,
                  {empresa_});
    // The column is asked for twice because preencheCombo takes the key from the first and the
    // text from the second.
    preencheCombo(cbbUfFidc, db_, u"SELECT SIGLA, SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s, {});
}

void TfrmAssistenteConfigCarteiraCobranca::ligaConfiguracao()
{
    // Both combos are filled in the order of carteiras_, so row i of either is carteiras_[i].
    // EditaCarteira and btnExportarClick rely on that to find the key, so the combos must not be
    // sorted or filtered on their own.
    const auto carregaLista = [this] {
        carteiras_ = CarteirasDaEmpresa(db_, empresa_);
        for (QComboBox *c : {cbbCarteira, cbbCarteiraExp}) {
            c->clear();
            for (const CarteiraListada &l : carteiras_)
                c->addItem(l.descricao);
            c->setCurrentIndex(carteiras_.isEmpty() ? -1 : 0);
        }
    };
    // Changing the option sends toggled twice, once from the button going off and once from the
    // one coming on; only the latter counts. The list is read again each time, so a portfolio
    // saved since the last visit shows up.
    for (QRadioButton *r : {rbNova, rbEditar, rbImportar, rbExportar})
        connect(r, &QRadioButton::toggled, this, [this, r, carregaLista](bool ligado) {
            if (!ligado)
                return;
            if (r == rbEditar || r == rbExportar)
                ui::guarded(carregaLista);
            cbbCarteira->setVisible(r == rbEditar);
            if (r == rbEditar)
                cbbCarteira->setFocus();
        });
    // Also fires when code changes the selection, unless signals are blocked, as carregaCampos and
    // preencheCombo do.
    connect(dblkcbbBanco, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { bancoSaida(); }); });
    for (QRadioButton *r : rgImpCliente->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this,
                [this] { rgNomeCliente->setEnabled(valorGrupo(rgImpCliente) == u"S"_s); });
    // With "N" chosen here, the title number option is forced to "N" as well. The handler listens
    // to clicked, so values set by defineGrupo during a load do not set it off.
    for (QRadioButton *r : rgNovoModeloCap->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::clicked, this, [this] {
            if (valorGrupo(rgNovoModeloCap) == u"N"_s)
                defineGrupo(rgNumTitulo, u"N"_s);
        });
    // Applies both rules on the title number option. The first turns it to "N" for capture model
    // "N"; the second does so, with a message, when the system parameter for grouping boletos is
    // "S". Once the first has acted, the second finds no "S" left and stays silent.
    const auto numeroTitulo = [this] {
        if (valorGrupo(rgNovoModeloCap) == u"N"_s)
            defineGrupo(rgNumTitulo, u"N"_s);
        const QVariant agrupa = db_.scalar(u"SELECT HAB_AGRUPAMENTO_BOL_ROMCARGA FROM"
                                           " CR_PARAMETROS"_s);
        if (agrupa.toString() == u"S"_s && valorGrupo(rgNumTitulo) == u"S"_s) {
            defineGrupo(rgNumTitulo, u"N"_s);
            MensagemSistema(
                u"ATENÇÃO! Não é possível utilizar este parâmetro na carteira como \"Sim\", pois "
                "o parâmetro do sistema para agrupamento de boletos no romaneio de cargas está "
                "habilitado.\nPara mais informações, contate o suporte técnico."_s,
                u"I"_s);
        }
    };
    // A click in the payment date group runs the same check, so a title number option loaded from
    // the record is looked at then too.
    for (QGroupBox *g : {rgNumTitulo, rgDataPagto})
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            connect(r, &QRadioButton::clicked, this, [numeroTitulo] { ui::guarded(numeroTitulo); });
    connect(btnAjudaModeloCap, &QToolButton::clicked, this, [this] {
        MensagemSistema(nomeUsuario_ +
                            u" ATENÇÃO! PARÂMETRO NÃO DEVE SER ALTERADO SEM A ORIENTAÇÃO DA "
                            "TARVO, POIS A ALTERAÇÃO DO MESMO PODERÁ COMPROMETER A LIQUIDAÇÃO "
                            "DOS BOLETOS!\n\nModelo antigo: Utilização do campo \"NossoNumero\" "
                            "na captura do arquivo de retorno do banco.\nModelo novo: Utilização "
                            "do campo \"SeuNumero\" na captura do arquivo de retorno do banco."_s,
                        u"I"_s);
    });
    connect(btnAjudaDadosAdic, &QToolButton::clicked, this,
            [this] { AlternaAjudaDadosAdicionais(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] {
        if (!grdDadosAdicionais->isEnabled())
            return;
        const int r = grdDadosAdicionais->rowCount();
        grdDadosAdicionais->insertRow(r);
        // The cell gets an empty item because coletaCampos reads the item of each row and passes
        // over a row without one.
        grdDadosAdicionais->setItem(r, 0, new QTableWidgetItem);
        grdDadosAdicionais->setCurrentCell(r, 0);
    });
    connect(btnRemover, &QPushButton::clicked, this, [this] {
        // The current row is -1 when no cell is selected, and then nothing is removed.
        if (grdDadosAdicionais->isEnabled() && grdDadosAdicionais->currentRow() >= 0)
            grdDadosAdicionais->removeRow(grdDadosAdicionais->currentRow());
    });
    connect(btnTextoDinamico, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnTextoDinamicoClick(); }); });
    connect(btnAjustarLayout, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAjustarLayoutClick(); }); });
    connect(edtCnpjFidc, &QLineEdit::editingFinished, this, [this] { ValidaCnpjFidc(); });
}

// The option catalogue over the page (its window class lives with the collection windows);
// the help button moves beside it while it shows.
void TfrmAssistenteConfigCarteiraCobranca::AlternaAjudaDadosAdicionais()
{
    QWidget *pagina = btnAjudaDadosAdic->parentWidget();
    // Created on the first click and kept, so later clicks merely show or hide it. If the class is
    // not registered, no window comes back and the button does nothing.
    if (!ajudaDadosAdicionais) {
        QWidget *ajuda = CriaFormPorNome(u"TfrmAjudaDadoConfig"_s);
        if (!ajuda)
            return;
        ajuda->setParent(pagina, Qt::Widget);
        ajuda->setGeometry(10, 80, 630, 420);
        ajudaDadosAdicionais = ajuda;
    }
    const bool mostrar = !ajudaDadosAdicionais->isVisible();
    ajudaDadosAdicionais->setVisible(mostrar);
    if (mostrar) {
        ajudaDadosAdicionais->raise();
        // The button's own place is noted on showing and given back on hiding, before and after
        // the move beside the catalogue.
        posicaoAjuda_ = btnAjudaDadosAdic->pos();
        btnAjudaDadosAdic->move(645, 80);
        btnAjudaDadosAdic->raise();
    } else {
        btnAjudaDadosAdic->move(posicaoAjuda_);
    }
}

// Starts from the default record. Clearing original_ and setting the insertion state mark the
// coming save as a new record, and enabling the fields lifts the lock an earlier import may have
// left.
void TfrmAssistenteConfigCarteiraCobranca::NovaCarteira()
{
    carteira_ = NovaCarteiraCobranca(empresa_);
    original_.reset();
    estado_ = Estado::Insercao;
    carregaCampos();
    HabilitaCamposConfiguracao(true);
    setNextEnabled(pagFidc, true);
}

// Reads the chosen portfolio from the database again instead of using the list, which serves here
// for its key. original_ keeps the key as stored, so that the save still gets it when the user
// changes a key field on the pages.
void TfrmAssistenteConfigCarteiraCobranca::EditaCarteira()
{
    const int i = cbbCarteira->currentIndex();
    if (i < 0 || i >= carteiras_.size())
        return;
    const std::optional<CarteiraEditada> lida = LeCarteiraCobranca(db_, carteiras_[i].chave);
    if (!lida)
        return;
    carteira_ = *lida;
    original_ = carteiras_[i].chave;
    estado_ = Estado::Edicao;
    carregaCampos();
    setNextEnabled(pagFidc, true);
}

// Marks the mandatory fields for the chosen method; refusing blanks is up to the Valida methods.
// The configuration file and the print file exchange roles: CobreBem needs the former, the other
// methods the latter. The casts give the list a single pointer type.
void TfrmAssistenteConfigCarteiraCobranca::DefineObrigatoriosMetodo()
{
    const bool cobreBem = metodo() == collection::TipoMotorBoleto::CobreBem;
    for (QWidget *w :
         {static_cast<QWidget *>(dblkcbbBanco), static_cast<QWidget *>(edtCodigo),
          static_cast<QWidget *>(edtDescricao), static_cast<QWidget *>(edtNossoNumero),
          static_cast<QWidget *>(edtAgencia), static_cast<QWidget *>(edtConta),
          static_cast<QWidget *>(edtTipoDocCob), static_cast<QWidget *>(edtModalidade),
          static_cast<QWidget *>(edtMargem),
          static_cast<QWidget *>(edtTextoProtesto->parentWidget()),
          static_cast<QWidget *>(edtExtRetorno), static_cast<QWidget *>(edtExtPosCap),
          static_cast<QWidget *>(edtSeqRemessa), static_cast<QWidget *>(dblkcbbPortador),
          static_cast<QWidget *>(edtDirRemessa), static_cast<QWidget *>(edtDirRetorno),
          static_cast<QWidget *>(edtDirLogo)})
        setMandatory(w, true);
    for (QWidget *w :
         {static_cast<QWidget *>(edtCarteira), static_cast<QWidget *>(dblkcbbTipoCobranca),
          static_cast<QWidget *>(edtArqImpressao)})
        setMandatory(w, !cobreBem);
    setMandatory(edtArqConfig, cobreBem);
}

// Shows or hides fields together with their label and button, which are found through the "rotulo"
// and "botao" properties of the field. A field without one of these gives a null pointer and that
// part is skipped.
void TfrmAssistenteConfigCarteiraCobranca::mostraCampos(const QList<QWidget *> &campos,
                                                        bool mostrar)
{
    for (QWidget *w : campos) {
        w->setVisible(mostrar);
        if (auto *r = qobject_cast<QWidget *>(w->property("rotulo").value<QObject *>()))
            r->setVisible(mostrar);
        if (auto *b = qobject_cast<QWidget *>(w->property("botao").value<QObject *>()))
            b->setVisible(mostrar);
    }
}

void TfrmAssistenteConfigCarteiraCobranca::entraDadosBancarios()
{
    // The method may have changed on the page before, so the list is renewed before the fields are
    // shown or hidden.
    CarregaTiposCobranca();
    const bool cobreBem = metodo() == collection::TipoMotorBoleto::CobreBem;
    mostraCampos({dblkcbbTipoCobranca, cbbCaracTitulo, btnAjudaCarac, cbbTipoCarteira,
                  btnAjudaTipoCarteira, edtCodTransmissao, edtModalidade, btnAjudaModalidade,
                  edtConvenio, rgAceite},
                 !cobreBem);
    lblAgencia->setText(cobreBem ? u"Agência c/ dígito"_s : u"Agência"_s);
    lblConta->setText(cobreBem ? u"Conta Corrente c/ dígito"_s : u"Conta Corrente"_s);
    // Once a file was imported, Back stays off here until btnVoltarInicio turns it on again.
    if (importado_)
        setBackEnabled(pagDadosBancarios, false);
}

void TfrmAssistenteConfigCarteiraCobranca::entraLayoutBoleto()
{
    btnTextoDinamico->setVisible(metodo() != collection::TipoMotorBoleto::CobreBem);
    rgNomeCliente->setEnabled(valorGrupo(rgImpCliente) == u"S"_s);
}

void TfrmAssistenteConfigCarteiraCobranca::entraConfigAdicionais()
{
    const bool proprio = metodo() != collection::TipoMotorBoleto::CobreBem;
    mostraCampos({grpComposicao, cbbFilialCobranca, rgDataPagto, rgValidaDesc}, proprio);
    // The help button hangs on a property of its own, "ajuda", which mostraCampos does not look
    // at.
    if (auto *b = qobject_cast<QWidget *>(rgValidaDesc->property("ajuda").value<QObject *>()))
        b->setVisible(proprio);
    rgApenasNFe->show();
    rgNumTitulo->setVisible(proprio);
}

void TfrmAssistenteConfigCarteiraCobranca::ExibeCamposCaixasBancos()
{
    mostraCampos({dblkcbbPortador, dblkcbbConta, dblkcbbPortadorCP, btnLimpaPortador, btnLimpaConta,
                  btnLimpaPortadorCP},
                 true);
}

void TfrmAssistenteConfigCarteiraCobranca::entraDiretorios()
{
    const bool proprio = metodo() != collection::TipoMotorBoleto::CobreBem;
    // One of the two groups shows: the print files with the layout button, or the configuration
    // file. ValidaDiretorios draws the same line, so a hidden field is not asked for.
    mostraCampos({edtArqImpressao, btnAjustarLayout, edtArqImpressaoWeb}, proprio);
    mostraCampos({edtArqConfig}, !proprio);
}

void TfrmAssistenteConfigCarteiraCobranca::AjustaModeloCaptura()
{
    const bool cobreBem = metodo() == collection::TipoMotorBoleto::CobreBem;
    mostraCampos({lblNovoModeloCap, rgNovoModeloCap, btnAjudaModeloCap}, cobreBem);
    // A new portfolio gets "N" with CobreBem and "S" with the others, each time the layout page is
    // left with Next. An edited one keeps its stored value, and so does an imported one, whose
    // route does not include that page.
    if (estado_ == Estado::Insercao)
        defineGrupo(rgNovoModeloCap, cobreBem ? u"N"_s : u"S"_s);
}

// Refills the collection types for the selected bank; without a bank the list is empty. The wanted
// type is read from carteira_ and not from the combo, so it survives the clearing.
void TfrmAssistenteConfigCarteiraCobranca::CarregaTiposCobranca()
{
    const QString banco = dblkcbbBanco->currentData().toString();
    QComboBox *c = dblkcbbTipoCobranca;
    const QVariant atual = carteira_.campos.value(u"COD_TIPO_COBRANCA"_s);
    {
        const QSignalBlocker bloqueio(c);
        c->clear();
        if (!banco.isEmpty()) {
            QSqlQuery q = db_.exec(
                u"SELECT COD_TIPO, TIPO_COBRANCA FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = ?"
                " AND COD_BAN = ?"_s +
                    (BancoFidc ? QString() : u" AND COALESCE(BANCO_FIDC, 'N') = 'N'"_s) +
                    u" ORDER BY COD_TIPO"_s,
                {empresa_, banco});
            while (q.next())
                c->addItem(q.value(1).toString(), q.value(0).toInt());
        }
    }
    // A stored type is looked up, and no type at all takes the first of the list, which is written
    // to the record too. A stored type that is missing is not replaced: with 3 stored and 1 and 2
    // listed, the combo stays blank, and ValidaDadosBancarios then asks for a choice unless the
    // method is CobreBem.
    int i = atual.toInt() > 0 ? c->findData(atual.toInt()) : -1;
    if (atual.toInt() <= 0 && c->count() > 0) {
        i = 0;
        carteira_.campos.insert(u"COD_TIPO_COBRANCA"_s, c->itemData(0));
    }
    c->setCurrentIndex(i);
}

// Reacts to a change of bank. The flag has to be settled before the types are reloaded, because
// their query depends on it. It starts as false, and only the Ry method with a bank selected looks
// it up.
void TfrmAssistenteConfigCarteiraCobranca::bancoSaida()
{
    BancoFidc = false;
    const QString banco = dblkcbbBanco->currentData().toString();
    if (metodo() == collection::TipoMotorBoleto::Ry && !banco.isEmpty()) {
        try {
            BancoFidc = db_.scalar(u"SELECT BANCO_FIDC FROM CB_BANCOB WHERE COD_EMP = ?"
                                   " AND COD_BAN = ?"_s,
                                   {empresa_, banco})
                            .toString() == u"S"_s;
        } catch (const db::DbError &) {
            // After a failed query neither the record nor the list of types is touched.
            MensagemSistema(u"Erro ao pesquisar tipo de cobrança de bancos FIDC!"_s, u"I"_s);
            return;
        }
    }
    // The bank goes into the record at once, without waiting for the page to be collected.
    carteira_.campos.insert(u"COD_BAN"_s, banco);
    CarregaTiposCobranca();
}

namespace {

// The first blank of the fields, in order: its widget gets the focus.
bool semBrancos(const QList<std::pair<QWidget *, bool>> &campos)
{
    // The conditions are worked out before the call, so the list order decides nothing but which
    // blank field is reported first.
    for (const auto &[campo, branco] : campos)
        if (branco) {
            campo->setFocus();
            return false;
        }
    return true;
}

QString textoDe(QLineEdit *e)
{
    return e->text().trimmed();
}

} // namespace

// Refuses blanks with no message of its own: the focus goes to the first one and verifica marks
// the page. The fields are collected at the very end, so a refused page leaves the record as it
// was.
bool TfrmAssistenteConfigCarteiraCobranca::ValidaDadosBancarios()
{
    const bool proprio = metodo() != collection::TipoMotorBoleto::CobreBem;
    if (!semBrancos({{dblkcbbBanco, dblkcbbBanco->currentIndex() < 0},
                     {edtCodigo, vazio(edtCodigo->text())},
                     {edtDescricao, vazio(edtDescricao->text())},
                     {edtAgencia, vazio(edtAgencia->text())},
                     {edtConta, vazio(edtConta->text())},
                     {edtCarteira, proprio && vazio(edtCarteira->text())},
                     {edtNossoNumero, textoDe(edtNossoNumero).toLongLong() == 0},
                     {edtTipoDocCob, vazio(edtTipoDocCob->text())}}))
        return false;
    // Asked for new portfolios alone, since an edited or already saved one would find its own
    // code.
    if (estado_ == Estado::Insercao && CodigoCarteiraExiste(db_, edtCodigo->text())) {
        MensagemSistema(u"Código de carteira de cobrança já existente na base de dados! Informe "
                        "outro código."_s,
                        u"I"_s);
        edtCodigo->setFocus();
        return false;
    }
    // An unselected combo has no data and converts to 0, so this catches a blank type as well as a
    // zero one.
    if (proprio && dblkcbbTipoCobranca->currentData().toInt() == 0) {
        dblkcbbTipoCobranca->setFocus();
        return false;
    }
    coletaCampos();
    return true;
}

// The credit agency text and its days go together. Text with 0 days is refused, as are 5 days
// without text; with both blank the page passes. Days that are not a number count as 0.
bool TfrmAssistenteConfigCarteiraCobranca::ValidaLayoutBoleto()
{
    if (vazio(edtMargem->text())) {
        edtMargem->setFocus();
        return false;
    }
    const int dias = textoDe(edtDiasProtestoImp).toInt();
    if (!vazio(edtTextoProtesto->text()) && dias == 0) {
        MensagemSistema(u"Informe a quantidade de dias para o Controle de Órgão de Crédito!"_s,
                        u"I"_s);
        edtDiasProtestoImp->setFocus();
        return false;
    }
    if (vazio(edtTextoProtesto->text()) && dias > 0) {
        MensagemSistema(u"Informe o texto para o Controle de Órgão de Crédito!"_s, u"I"_s);
        edtTextoProtesto->setFocus();
        return false;
    }
    coletaCampos();
    return true;
}

bool TfrmAssistenteConfigCarteiraCobranca::ValidaOutrosDados()
{
    if (!semBrancos({{edtExtRetorno, vazio(edtExtRetorno->text())},
                     {edtExtPosCap, vazio(edtExtPosCap->text())},
                     {edtSeqRemessa, vazio(edtSeqRemessa->text())}}))
        return false;
    // The expense may be added or deducted, not both; leaving both unchecked is accepted.
    if (chkMaisDespesa->isChecked() && chkMenosDespesa->isChecked()) {
        MensagemSistema(u"O valor de despesa de cobrança, só pode ser creditado ou debitado.\n"
                        "Selecionar apenas uma destas opções!"_s,
                        u"I"_s);
        chkMenosDespesa->setFocus();
        return false;
    }
    coletaCampos();
    return true;
}

// An account or a counterpart holder makes sense only with a holder, so each of them demands one.
// The account is tested first and gives its message even if both are filled in; with all three
// blank the page passes.
bool TfrmAssistenteConfigCarteiraCobranca::ValidaCaixasBancos()
{
    const bool semPortador = dblkcbbPortador->currentIndex() < 0;
    QString mensagem;
    if (semPortador && dblkcbbConta->currentIndex() >= 0)
        mensagem = u"Informe o portador para utilizar a conta!"_s;
    else if (semPortador && dblkcbbPortadorCP->currentData().toInt() >= 1)
        mensagem = u"Informe o portador para utilizar o portador contra-partida!"_s;
    if (!mensagem.isEmpty()) {
        MensagemSistema(mensagem, u"I"_s);
        dblkcbbPortador->setFocus();
        return false;
    }
    coletaCampos();
    return true;
}

// The two folders and the logo are needed by every method; of the other two files, the one that
// belongs to the method.
bool TfrmAssistenteConfigCarteiraCobranca::ValidaDiretorios()
{
    const bool cobreBem = metodo() == collection::TipoMotorBoleto::CobreBem;
    if (!semBrancos({{edtDirRemessa, vazio(edtDirRemessa->text())},
                     {edtDirRetorno, vazio(edtDirRetorno->text())},
                     {edtDirLogo, vazio(edtDirLogo->text())},
                     {edtArqConfig, cobreBem && vazio(edtArqConfig->text())},
                     {edtArqImpressao, !cobreBem && vazio(edtArqImpressao->text())}}))
        return false;
    coletaCampos();
    return true;
}

// With the option off, nothing else on the page matters and it passes. With it on, the method must
// be Ry and the seven fields filled in. Nothing is collected here, because GravaCarteira, which
// runs next, begins with that.
bool TfrmAssistenteConfigCarteiraCobranca::ValidaFidc()
{
    const bool fidc = valorGrupo(rgFidc) == u"S"_s;
    if (!fidc)
        return true;
    if (metodo() != collection::TipoMotorBoleto::Ry) {
        MensagemSistema(u"Parâmetro Utiliza FIDC só pode ser utilizado para método de Geração "
                        "modelo Ry!\nDesmarcar parâmetro!"_s,
                        u"I"_s);
        return false;
    }
    // The order is that of the messages, and the word beside each field completes its text. The
    // state is the only combo, which is why the loop tests that one by its index when the cast to
    // a text field fails.
    const QList<std::pair<QWidget *, QString>> campos{{edtBeneficiario, u"beneficiário"_s},
                                                      {edtCnpjFidc, u"CNPJ"_s},
                                                      {edtEnderecoFidc, u"endereço"_s},
                                                      {edtBairroFidc, u"bairro"_s},
                                                      {edtCidadeFidc, u"cidade"_s},
                                                      {edtNumeroFidc, u"número"_s},
                                                      {cbbUfFidc, u"UF"_s}};
    for (const auto &[campo, palavra] : campos) {
        const auto *e = qobject_cast<QLineEdit *>(campo);
        const bool branco = e ? vazio(e->text()) : cbbUfFidc->currentIndex() < 0;
        if (branco) {
            MensagemSistema(u"Parâmetro Utiliza FIDC marcado como SIM e "_s + palavra +
                                u" em branco!\nImpossível salvar cadastro!"_s,
                            u"I"_s);
            campo->setFocus();
            return false;
        }
    }
    return true;
}

// Runs when the user finishes editing the field. A blank is accepted, 14 digits that check out are
// put back with their punctuation, and 14 that do not are reported as invalid. Other lengths, say
// 13 digits, pass both tests by and reach the last message.
void TfrmAssistenteConfigCarteiraCobranca::ValidaCnpjFidc()
{
    QString digitos;
    for (const QChar c : edtCnpjFidc->text())
        if (c.isDigit())
            digitos += c;
    if (digitos.isEmpty())
        return;
    try {
        if (digitos.size() == 14 && ValidaCPFCNPJ(digitos) == u"J"_s) {
            edtCnpjFidc->setText(FormataCPFCNPJ(digitos));
            return;
        }
        if (digitos.size() == 14) {
            MensagemSistema(u"CNPJ inválido"_s, u"E"_s);
            edtCnpjFidc->setFocus();
            return;
        }
    } catch (const Error &) {
    }
    MensagemSistema(u"CNPJ fora de um tamanho válido!"_s, u"I"_s);
    edtCnpjFidc->setFocus();
}

// Stores all pages at once, as an insertion or an update depending on original_. On failure the
// message is shown and neither original_ nor the state moves, so the save can be tried again after
// a correction.
bool TfrmAssistenteConfigCarteiraCobranca::GravaCarteira()
{
    coletaCampos();
    // Only the dynamic-text dialog writes the free SQL, and only for a user allowed to.
    ResultadoGravacaoCarteira r =
        GravaCarteiraCobranca(db_, empresa_, usuario_, carteira_, original_);
    if (!r.ok) {
        MensagemSistema(r.mensagem, u"E"_s);
        return false;
    }
    // From here on the record counts as existing under its current key. A second save, after going
    // back or through a shortcut button, is then aimed at this record, and the check for a code
    // already in use no longer applies.
    original_ = carteira_.chave();
    estado_ = Estado::Gravado;
    return true;
}

// Places the payment condition window inside the page, on the first entry alone; later entries
// find it through frmCPG with its state kept.
void TfrmAssistenteConfigCarteiraCobranca::entraCondicaoPagamento()
{
    if (frmCPG)
        return;
    auto *cpg = new commercial::TfrmCPG(db_, step(pagCondicaoPagamento));
    // Makes it a plain child widget instead of a window, so it can sit in the layout; its bottom
    // bar and status bar are hidden because the wizard brings its own buttons.
    cpg->setWindowFlags(Qt::Widget);
    cpg->tblBottom->hide();
    cpg->stbPrincipal->hide();
    if (auto *bevel = cpg->findChild<QWidget *>(u"bvlBotton"_s))
        bevel->hide();
    // Closing the embedded window must not destroy it; closeEvent deletes it together with the
    // wizard.
    cpg->setAttribute(Qt::WA_DeleteOnClose, false);
    step(pagCondicaoPagamento)->layout()->addWidget(cpg);
    cpg->show();
    frmCPG = cpg;
}

// Holds the page while the window's dataset is being inserted or edited. If the window was never
// made, there is nothing to wait for.
bool TfrmAssistenteConfigCarteiraCobranca::CondicaoPagamentoGravada()
{
    auto *cpg = qobject_cast<commercial::TfrmCPG *>(frmCPG.data());
    if (!cpg)
        return true;
    const db::DatasetState s = cpg->cpg().State();
    if (s == db::DatasetState::Insert || s == db::DatasetState::Edit) {
        MensagemSistema(u"Salve ou cancele o registro antes de prosseguir!"_s, u"I"_s);
        return false;
    }
    return true;
}

// The one way out for Cancel, Finish and the close button of the pages. The end page closes
// without asking; elsewhere a refusal leaves the wizard as it is. descartar only picks the wording
// of the question.
void TfrmAssistenteConfigCarteiraCobranca::EncerraAssistente(bool descartar)
{
    if (currentId() != pagFim) {
        const QString pergunta =
            nomeUsuario_ + (descartar ? u", deseja encerrar o Assistente? Todas as alterações "
                                        "feitas serão perdidas."_s
                                      : u", deseja encerrar o Assistente?"_s);
        if (!ConfirmacaoSistema(pergunta, u"N"_s))
            return;
    }
    // Nothing unsaved reaches the database: the pages are the only copy of the changes.
    fechando_ = true;
    // Inside the main window's area the wizard sits in a subwindow; closing that one takes the
    // frame along.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

// Cancel and Finish ask first; the window has no close icon, and closing it from outside (the
// main window closing) does not ask.
void TfrmAssistenteConfigCarteiraCobranca::closeEvent(QCloseEvent *event)
{
    fechando_ = true;
    // Goes before the rest of the wizard; if the window was never created the pointer is null and
    // delete does nothing.
    delete frmCPG.data();
    // Repeated in the destructor, but a closed wizard may live on for a while, and the menu should
    // not wait for that.
    habilitaMenuPrincipal(true);
    if (instancia() == this)
        instancia() = nullptr;
    ui::Wizard::closeEvent(event);
}

void TfrmAssistenteConfigCarteiraCobranca::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjuda();
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

void TfrmAssistenteConfigCarteiraCobranca::AbreAjuda()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

// Locks or unlocks the settings that come with an imported file. Linked fields not listed here,
// such as the agency and the account, stay open for the user to adapt.
void TfrmAssistenteConfigCarteiraCobranca::HabilitaCamposConfiguracao(bool habilitar)
{
    static const QStringList colunas{u"COD_BAN"_s,
                                     u"CARTEIRA"_s,
                                     u"CARAC_TITULO"_s,
                                     u"TIPO_CARTEIRA"_s,
                                     u"COD_CEDENTE"_s,
                                     u"CODIGO_TRANSMISSAO"_s,
                                     u"VLR_JUROS"_s,
                                     u"VLR_MULTA"_s,
                                     u"DIAS_PROTESTO"_s,
                                     u"TIPODOCCOB"_s,
                                     u"MODALIDADE"_s,
                                     u"LAYOUT_ARQ_REM"_s,
                                     u"TIPO_COBRANCA"_s,
                                     u"BANCO_EMI_BOL"_s,
                                     u"MARG_SUP_BOLETO"_s,
                                     u"TEXTOINSTCAIXA"_s,
                                     u"LOCAL_PAGTO"_s,
                                     u"IMP_SAC_AVL"_s,
                                     u"IMP_DESCR_CLI"_s,
                                     u"IMP_NOMEFANTASIA"_s,
                                     u"IMP_VENDEDOR"_s,
                                     u"TEXTO_PROTESTO"_s,
                                     u"DIAS_PROTESTO_IMP"_s,
                                     u"OUT_DAD_CONF1"_s,
                                     u"OUT_DAD_CONF2"_s,
                                     u"OUT_DAD_CONF3"_s,
                                     u"COD_OCO_LIQ1"_s,
                                     u"COD_OCO_LIQ2"_s,
                                     u"COD_OCO_LIQ3"_s,
                                     u"DIAS_BAIXA_DEVOL"_s,
                                     u"VLR_MINCUSEMI"_s,
                                     u"VLR_CUSEMIBOL"_s,
                                     u"NOVO_MODELO_CAP"_s,
                                     u"CONVENIO"_s,
                                     u"ACEITE"_s,
                                     u"NUM_TIT_BOLETO"_s,
                                     u"TIPO_DATA_PAGTO"_s,
                                     u"PARAM_BOL_NF"_s,
                                     u"VALIDA_DESC"_s};
    // Columns that have no widget linked are passed over.
    for (const QString &c : colunas)
        if (QWidget *w = campos_.value(c))
            w->setEnabled(habilitar);
    // The button handlers for the grid test whether it is enabled, so this also decides whether
    // rows can be added or removed.
    for (QWidget *w :
         {static_cast<QWidget *>(grdDadosAdicionais), static_cast<QWidget *>(grpComposicao),
          static_cast<QWidget *>(btnAdicionar), static_cast<QWidget *>(btnRemover)})
        w->setEnabled(habilitar);
}

QString TfrmAssistenteConfigCarteiraCobranca::EscolheDiretorio()
{
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Pasta;
    pedido.titulo = u"Selecione o diretório"_s;
    return ui::EscolheArquivo(pedido);
}

// Opens the dialog for the free SQL text, after checking the user's right to it. The text goes
// into carteira_ and reaches the database with the next save of the portfolio.
void TfrmAssistenteConfigCarteiraCobranca::btnTextoDinamicoClick()
{
    if (!PodeEditarTextoLivre(db_, empresa_, usuario_)) {
        MensagemSistema(SemDireitoTextoLivre(), u"I"_s);
        return;
    }
    // by class name: the dialog lives in the collection module, which builds on this one; the
    // text goes in and comes back through its "textoLivreSql" property
    std::unique_ptr<QWidget> janela(CriaFormPorNome(u"TfrmTextoLivreBoleto"_s));
    // Covers both a class that is not registered and one that is not a dialog; in the latter case
    // janela still deletes the window.
    auto *dlg = qobject_cast<QDialog *>(janela.get());
    if (!dlg) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    // janela owns the dialog and the text is read after it closes, so it must not delete itself.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    // setParent without flags would turn the dialog into a child widget of the wizard, so its own
    // flags are passed on.
    dlg->setParent(this, dlg->windowFlags());
    dlg->setProperty("textoLivreSql", carteira_.campos.value(u"TEXTO_LIVRE_SQL"_s).toString());
    if (const auto &runner = modalTextoDinamico())
        runner(*dlg);
    else
        dlg->exec();
    // the dialog closes only once its text may be kept (checked, or kept after the warning)
    carteira_.campos.insert(u"TEXTO_LIVRE_SQL"_s, dlg->property("textoLivreSql").toString());
}

// Replaces exec() for the dynamic text dialog; an empty function brings exec() back. It holds for
// every wizard, since the function is kept in a static.
void TfrmAssistenteConfigCarteiraCobranca::setModalTextoDinamico(
    std::function<void(QDialog &)> runner)
{
    modalTextoDinamico() = std::move(runner);
}

void TfrmAssistenteConfigCarteiraCobranca::btnAjustarLayoutClick()
{
    const QString caminho = edtArqImpressao->text().trimmed();
    QFile arquivo(caminho);
    // The path is tested before the file is opened, and opening comes last, so a folder or a
    // missing file ends in the same message.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly)) {
        MensagemSistema(u"Arquivo de Impressão não localizado."_s, u"I"_s);
        return;
    }
    const report::ReportTemplate modelo =
        report::templateFromText(QString::fromUtf8(arquivo.readAll()));
    // The designer is shown without waiting for it, so saving happens in the finished handler.
    // That handler has its own copy of the path: a change to the field meanwhile does not redirect
    // the save.
    auto *designer = new report::ReportDesigner(modelo, u"Ajustar Layout"_s, {}, this);
    designer->setObjectName(u"frmAjustarLayout"_s);
    designer->setAttribute(Qt::WA_DeleteOnClose);
    connect(designer, &QDialog::finished, this, [designer, caminho] {
        if (!designer->saveRequested())
            return;
        ui::guarded([designer, caminho] {
            // QSaveFile writes to a temporary file and replaces the layout on commit(), so a write
            // that fails halfway leaves the old layout intact. The error is thrown inside guarded,
            // as it must not escape from a signal handler.
            QSaveFile f(caminho);
            const QByteArray texto = report::templateToText(designer->design()).toUtf8();
            if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
                throw Error(f.errorString());
        });
    });
    designer->show();
}

// Exports the portfolio as stored, read afresh by its key; what is typed on other pages plays no
// part. Next is turned on only once the file is written.
void TfrmAssistenteConfigCarteiraCobranca::btnExportarClick()
{
    const int i = cbbCarteiraExp->currentIndex();
    if (i < 0 || i >= carteiras_.size() || vazio(cbbCarteiraExp->currentText())) {
        MensagemSistema(u"Informe a carteira!"_s, u"I"_s);
        cbbCarteiraExp->setFocus();
        return;
    }
    if (vazio(edtDirExportar->text())) {
        MensagemSistema(u"Informe o diretório para gravação do arquivo!"_s, u"I"_s);
        edtDirExportar->setFocus();
        return;
    }
    const std::optional<CarteiraEditada> c = LeCarteiraCobranca(db_, carteiras_[i].chave);
    if (!c)
        return;
    try {
        ExportaConfiguracaoCarteira(edtDirExportar->text().trimmed(), cbbCarteiraExp->currentText(),
                                    c->campos, c->opcoes);
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao exportar o arquivo! Msg.Original: "_s + e.message(), u"E"_s);
        return;
    }
    MensagemSistema(u"Arquivo exportado com sucesso!"_s, u"I"_s);
    setNextEnabled(pagExportar, true);
}

// Turns a file into an unsaved portfolio. A failed read shows its message and leaves the record
// untouched.
void TfrmAssistenteConfigCarteiraCobranca::btnImportarClick()
{
    const ResultadoImportacao r =
        ImportaConfiguracaoCarteira(db_, empresa_, edtArqImportar->text());
    if (!r.ok) {
        MensagemSistema(r.mensagem, r.tipo);
        return;
    }
    // Starting from the default record gives a value to columns the file does not bring.
    carteira_ = NovaCarteiraCobranca(empresa_);
    for (auto it = r.dados.campos.cbegin(); it != r.dados.campos.cend(); ++it)
        carteira_.campos.insert(it.key(), it.value());
    // These two come after the copy so that they win over the file: the portfolio belongs to the
    // current company, whichever one exported it.
    carteira_.campos.insert(u"COD_EMP"_s, empresa_);
    carteira_.campos.insert(u"NOVA_GERACAO"_s, u"N"_s);
    carteira_.opcoes = r.dados.opcoes;
    MensagemSistema(u"Arquivo importado com sucesso!"_s, u"I"_s);
    MensagemSistema(u"Você será direcionado ao início deste assistente para alguns ajustes, caso "
                    "necessário, e efetivação dos dados."_s,
                    u"I"_s);
    aplicaImportacao();
}

// Carries the imported record to the pages as a new portfolio. The fields are filled first, then
// locked, and the three below are emptied last, since carregaCampos would fill them again.
void TfrmAssistenteConfigCarteiraCobranca::aplicaImportacao()
{
    original_.reset();
    estado_ = Estado::Insercao;
    importado_ = true;
    carregaCampos();
    DefineObrigatoriosMetodo();
    HabilitaCamposConfiguracao(false);
    // Emptied and locked, so the file's values are not taken over: the next coletaCampos stores
    // null for those linked to a column.
    for (QLineEdit *e : {edtCodCedente, edtConvenio, edtCodTransmissao}) {
        e->clear();
        e->setEnabled(false);
    }
    // The method, layout, payment condition and homologation pages are left out, so after the save
    // on the FIDC page the user comes to the end page.
    defineRota(
        {pagDadosBancarios, pagConfigAdicionais, pagCaixasBancos, pagDiretorios, pagFidc, pagFim});
    setNextEnabled(pagFidc, true);
    goTo(pagDadosBancarios, false);
}

} // namespace tarvo::receivables
