/*
 * Lists the HTML files found in the capture folder of a chosen partner, each with a check box, and
 * can save the log box to disk. Choosing a partner calls EscolheParceiro, which reads the folder
 * from TPARAMETROS through PastaParceiro and rebuilds the list. The capture button checks that
 * something is marked and then ends in a notice. arquivos_ and the list widget are filled
 * together, row for row.
 */
#include "sales/ui/frm_integracao_fv_edi.h"

#include "framework/core/environment.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::sales {

QString TfrmIntegracaoFV_EDI::Caption()
{
    return QStringLiteral(":: Integração FV - EDI ::");
}

// The order of the addItem calls matters, because PastaParceiro tells the partners apart by
// position. The database is kept by reference and must outlive the window.
TfrmIntegracaoFV_EDI::TfrmIntegracaoFV_EDI(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmIntegracaoFV_EDI"));
    setWindowTitle(Caption());
    auto *g = new QGridLayout(body());
    cbbParceiro = new QComboBox(body());
    cbbParceiro->setObjectName(QStringLiteral("cbbParceiro"));
    cbbParceiro->setEditable(true);
    cbbParceiro->addItem(QStringLiteral("01-Pão de Açúcar"), QStringLiteral("01"));
    cbbParceiro->addItem(QStringLiteral("02-Wall-Mart"), QStringLiteral("02"));
    cbbParceiro->addItem(QStringLiteral("03-Carrefour"), QStringLiteral("03"));
    // Adding the first entry to an empty combo selects it; this returns to no partner, so that no
    // name is shown whose files were not looked up.
    cbbParceiro->setCurrentIndex(-1);
    cbbParceiro->setMinimumContentsLength(24);
    // textActivated comes from a choice by the user and not from setCurrentIndex, so building the
    // window does not search a folder.
    connect(cbbParceiro, &QComboBox::textActivated, this,
            [this](const QString &texto) { EscolheParceiro(texto); });
    clbArquivos = new QListWidget(body());
    clbArquivos->setObjectName(QStringLiteral("clbArquivos"));
    clbArquivos->setFlow(QListView::TopToBottom);
    // With wrapping and a fixed cell of 200 x 20, the entries run down and go on in a further
    // column when the height is used up.
    clbArquivos->setWrapping(true);
    clbArquivos->setGridSize(QSize(200, 20));
    rchLog = new QTextEdit(body());
    rchLog->setObjectName(QStringLiteral("rchLog"));
    rchLog->setReadOnly(true);
    rchLog->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rchLog, &QWidget::customContextMenuRequested, this, [this](const QPoint &onde) {
        // The menu lives on the stack: exec blocks until it closes, and it is destroyed on return.
        QMenu menu(rchLog);
        menu.addAction(QStringLiteral("&Salvar"), this, [this] { SalvaLog(); });
        menu.exec(rchLog->mapToGlobal(onde));
    });
    btnCapturar = new QPushButton(QStringLiteral("&Capturar"), body());
    btnCapturar->setObjectName(QStringLiteral("btnCapturar"));
    connect(btnCapturar, &QPushButton::clicked, this, [this] { btnCapturarClick(); });
    pgbProgresso = new QProgressBar(body());
    pgbProgresso->setObjectName(QStringLiteral("pgbProgresso"));
    pgbProgresso->setValue(0);
    g->addWidget(new QLabel(QStringLiteral("Parceiro EDI"), body()), 0, 0);
    g->addWidget(cbbParceiro, 0, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Arquivos"), body()), 1, 0, Qt::AlignTop);
    g->addWidget(clbArquivos, 1, 1);
    g->addWidget(rchLog, 2, 0, 1, 2);
    g->addWidget(btnCapturar, 3, 0);
    g->addWidget(pgbProgresso, 3, 1);
    resize(560, 460);
}

QString TfrmIntegracaoFV_EDI::PastaParceiro(const QString &parceiro) const
{
    // Position 0 and 1 have their own columns; position 2 and a text that is not found (-1) both
    // read the third one.
    const int indice = cbbParceiro->findText(parceiro);
    const QString coluna = indice == 0   ? QStringLiteral("DIRARQ_PAO_DE_ACUCAR")
                           : indice == 1 ? QStringLiteral("DIRARQ_WALL_MART")
                                         : QStringLiteral("DIRARQ_CARREFOUR");
    // A column name cannot be a bound parameter, so it is put into the text from the fixed
    // literals above, while the company is bound. A null setting ends up as an empty string, which
    // the caller treats as no folder.
    return db_
        .scalar(QStringLiteral("SELECT %1 FROM TPARAMETROS WHERE COD_EMP = ?").arg(coluna),
                {db::currentCompany()})
        .toString()
        .trimmed();
}

void TfrmIntegracaoFV_EDI::EscolheParceiro(const QString &parceiro)
{
    // Cleared before the lookup, so a partner whose folder fails does not keep the files of the
    // previous one on screen.
    clbArquivos->clear();
    arquivos_.clear();
    const QString pasta = PastaParceiro(parceiro);
    // nullopt means the folder is not set or could not be listed, and gives an error; an empty
    // list means a readable folder with no files, and gives mere information below.
    const std::optional<QStringList> nomes =
        pasta.isEmpty() ? std::nullopt : ListaArquivos(pasta, QStringLiteral("*.HTML"));
    if (!nomes) {
        MensagemSistema(QStringLiteral("Diretório de captura de arquivos cadastrado para o "
                                       "fornecedor %1 não existe!")
                            .arg(parceiro),
                        QStringLiteral("E"));
        return;
    }
    for (const QString &nome : *nomes)
        if (!nome.isEmpty())
            arquivos_.append(nome);
    if (arquivos_.isEmpty()) {
        MensagemSistema(
            QStringLiteral("Não existe nenhum arquivo a ser capturado para esse fornecedor!"),
            QStringLiteral("I"));
        return;
    }
    for (qsizetype i = 0; i < arquivos_.size(); ++i) {
        // The visible label is just a counter from 0 ("Arq0", "Arq1"); the real name is in the
        // tooltip and at the same index of arquivos_.
        auto *item = new QListWidgetItem(QStringLiteral("Arq%1").arg(i), clbArquivos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn once a check state is set; the flag alone only permits the click.
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(arquivos_.at(i));
    }
}

// The marks live in the list items alone, so they are counted afresh on each call.
int TfrmIntegracaoFV_EDI::Marcados() const
{
    int marcados = 0;
    for (int i = 0; i < clbArquivos->count(); ++i)
        if (clbArquivos->item(i)->checkState() == Qt::Checked)
            ++marcados;
    return marcados;
}

// The files stay listed and marked afterwards, as neither path touches the list.
void TfrmIntegracaoFV_EDI::btnCapturarClick()
{
    if (Marcados() == 0) {
        MensagemSistema(QStringLiteral("Nenhum arquivo foi selecionado para captura!"),
                        QStringLiteral("I"));
        return;
    }
    // No chain's layout is known: reporting the files as integrated would be untrue.
    MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
    pgbProgresso->setValue(0);
}

void TfrmIntegracaoFV_EDI::SalvaLog()
{
    const QString caminho =
        ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                            .titulo = QStringLiteral("Salvar"),
                            .inicio = QString(),
                            .filtro = QStringLiteral("Texto (*.txt);;HTML (*.html)"),
                            .sufixoPadrao = QStringLiteral("txt")});
    if (caminho.isEmpty())
        return;
    QFile saida(caminho);
    // The ending of the path decides the format, in upper or lower case: "log.HTML" is saved as
    // HTML, "log.txt" as plain text.
    const bool html = caminho.endsWith(u".html", Qt::CaseInsensitive);
    // The write is tried only after a successful open, and either failure leads to the same
    // message. Truncate replaces the content of an existing file.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        saida.write((html ? rchLog->toHtml() : rchLog->toPlainText()).toUtf8()) < 0)
        MensagemSistema(QStringLiteral("Não foi possível gravar o arquivo %1").arg(caminho),
                        QStringLiteral("E"));
}

} // namespace tarvo::sales
