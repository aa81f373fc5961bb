/*
 * Imports a collector's receipts from a text file for a chosen seller and branch, and reports
 * progress in a coloured log. The first show hands the rights check and the loading of the combos
 * to abreComDireito; saving then validates the three inputs and calls ImportaRecebimentosCobrador.
 * The import runs inside the button's handler, so the window is refreshed only when a log line is
 * added.
 */
#include "collection/ui/frm_cb_int_recebimento.h"

#include "collection/ui/janela_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/integracao_recebimentos.h"
#include "receivables/menus_financeiros.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// The code before the first "-" of a combo text ("12-JOSE").
int codigoDoCombo(const QComboBox *combo)
{
    // "12-JOSE" gives 12. Text without a leading number, or no text at all, gives 0, so callers
    // check that an item is selected first.
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// Asks for the right to include on the receipts integration item, with the company and user
// current at the time of the call.
void exigeDireitoIntegracao()
{
    app::exigeDireito(db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                      usuarioAtual(), receivables::SistemaCobranca(),
                      receivables::kMenuRomaneioCobranca,
                      receivables::kItemIntegracaoRecebimentos, app::Direito::Incluir);
}

} // namespace

// Only builds and connects the controls; the combos stay empty until FormShow reads the database.
TfrmCBIntRecebimento::TfrmCBIntRecebimento(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(u"TfrmCBIntRecebimento"_s);
    setWindowTitle(Caption());
    QWidget *corpo = body();
    auto *form = new QFormLayout;
    cbbVendedor = new QComboBox(corpo);
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumWidth(300);
    cbbFilial = new QComboBox(corpo);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(300);
    edtArquivo = new QLineEdit(corpo);
    edtArquivo->setObjectName(u"edtArquivo"_s);
    edtArquivo->setMinimumWidth(320);
    btnArquivo = new QPushButton(u"..."_s, corpo);
    btnArquivo->setObjectName(u"btnArquivo"_s);
    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(edtArquivo, 1);
    arquivo->addWidget(btnArquivo);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Arq."_s, arquivo);
    btnSalvar = new QPushButton(u"Salvar"_s, corpo);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSalvar);
    mmLog = new QTextEdit(corpo);
    mmLog->setObjectName(u"mmLog"_s);
    mmLog->setReadOnly(true);
    auto *layout = new QVBoxLayout(corpo);
    layout->addLayout(form);
    layout->addLayout(botoes);
    layout->addWidget(mmLog, 1);
    resize(560, 420);

    connect(btnArquivo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnArquivoClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
}

QString TfrmCBIntRecebimento::Caption()
{
    return u" :: Recebimentos ::"_s;
}

// Qt sends a show event each time the window is shown again, so mostrada_ limits the opening work
// to the first one. It is set before that work starts, so a further show event in the meantime
// can't start it twice.
void TfrmCBIntRecebimento::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    abreComDireito(this, exigeDireitoIntegracao, [this] { FormShow(); });
}

// Clears the path and the log, then fills both combos within one lookup scope, so sellers and
// branches follow the same company and user.
void TfrmCBIntRecebimento::FormShow()
{
    edtArquivo->clear();
    mmLog->clear();
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    const app::LookupScope escopo = app::lookupScope(db, db::currentCompany(), usuarioAtual());
    PreencheComboVendedores(db, escopo, false, cbbVendedor);
    PreencheComboFiliais(db, escopo, false, cbbFilial);
    // Filling may leave an item selected. Going back to -1 makes the user choose, and
    // actSalvarExecute relies on it to detect a missing choice.
    cbbVendedor->setCurrentIndex(-1);
    cbbFilial->setCurrentIndex(-1);
}

// The colour must be set before append, as it applies to the text added next. Events are processed
// so the line is painted while the import holds the handler; user input is left out, so a second
// click on Salvar can't start another import inside the first.
void TfrmCBIntRecebimento::addLog(const QString &texto, const QColor &cor)
{
    mmLog->setTextColor(cor);
    mmLog->append(texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmCBIntRecebimento::btnArquivoClick()
{
    ui::PedidoArquivo pedido;
    pedido.titulo = u"Selecione o arquivo para integração"_s;
    pedido.filtro = u"Arquivo Texto (*.txt)"_s;
    pedido.sufixoPadrao = u"txt"_s;
    const QString escolhido = ui::EscolheArquivo(pedido);
    // A cancelled dialog or a file that doesn't exist leaves the current path as it was.
    if (!escolhido.isEmpty() && QFileInfo::exists(escolhido))
        edtArquivo->setText(escolhido);
}

// Checks seller, branch and file in that order, and stops at the first one missing with the focus
// on its control.
void TfrmCBIntRecebimento::actSalvarExecute()
{
    if (cbbVendedor->currentIndex() < 0) {
        MensagemSistema(u"Favor selecionar um vendedor"_s, u"I"_s);
        cbbVendedor->setFocus();
        return;
    }
    if (cbbFilial->currentIndex() < 0) {
        MensagemSistema(u"Favor selecionar uma filial"_s, u"I"_s);
        cbbFilial->setFocus();
        return;
    }
    const QString arquivo = edtArquivo->text().trimmed();
    // The path can also be typed, so it is checked again here; isFile also turns down a folder.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        MensagemSistema(u"Arquivo não encontrado!"_s, u"I"_s);
        edtArquivo->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out from here, including the early return when no ID comes
    // back.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    addLog(u"Iniciando integração do arquivo "_s + arquivo + u"..."_s, Qt::black);
    receivables::ImportacaoRecebimentos i;
    i.empresa = db::currentCompany();
    i.usuario = usuarioAtual();
    i.vendedor = codigoDoCombo(cbbVendedor);
    i.filial = codigoDoCombo(cbbFilial);
    i.arquivo = arquivo;
    try {
        const auto romId = receivables::ImportaRecebimentosCobrador(
            db::TRyApplicationContext::ADOConnection(), i, [this](int linha) {
                if (linha == 0) {
                    addLog(u"Aguarde realizando integração..."_s, Qt::black);
                    addLog(QString(), Qt::black);
                }
            });
        // An empty result means failure without an exception, so it needs its own message.
        if (!romId) {
            addLog(u"Erro: Não foi possível criar uma ID para o romaneio"_s, Qt::red);
            return;
        }
        addLog(u"Integração realizada com sucesso!"_s, Qt::darkGreen);
    } catch (const std::exception &e) {
        // A standard exception ends here as a red log line, and the form stays open with its
        // inputs unchanged.
        addLog(u"Erro na integração: "_s + QString::fromUtf8(e.what()), Qt::red);
    }
}

} // namespace tarvo::collection
