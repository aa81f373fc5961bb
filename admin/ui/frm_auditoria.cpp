/*
 * Builds the access audit window, whose two tabs work independently on the same database
 * connection. On the first, the option buttons decide which inputs show, the searches fill modelo_
 * with usage rows, and a double click opens one row in a small dialog. On the second, a period is
 * queried into the pivot grid pvgLog, and the export writes what that grid holds. Both tabs query
 * the current company as it stands at the moment of the search.
 */
#include "admin/ui/frm_auditoria.h"

#include "admin/auditoria_acesso.h"
#include "admin/ui/modelo_linhas.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/pivot_export.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_actions.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

namespace {

using report::PivotArea;
using report::PivotField;

// Describes the log's pivot layout. The six Row fields nest by index, so changes group by date,
// then routine, then action, down to the record before and after; user and workstation fill the
// data area, and the table name starts as a filter. The column names have to match those in the
// rows given to pvgLog.
report::PivotModel modeloLog()
{
    const auto campo = [](const char *id, const char *coluna, const QString &titulo,
                          PivotArea area, int indice) {
        PivotField f;
        f.id = QString::fromLatin1(id);
        f.column = QString::fromLatin1(coluna);
        f.caption = titulo;
        f.area = area;
        f.areaIndex = indice;
        f.visible = true;
        return f;
    };
    return report::PivotModel({
        campo("pvgData", "DATA", QStringLiteral("Data"), PivotArea::Row, 0),
        campo("pvgRotina", "ROTINA", QStringLiteral("Rotina"), PivotArea::Row, 1),
        campo("pvgAcao", "ACAO", QStringLiteral("Ação"), PivotArea::Row, 2),
        campo("pvgDataHora", "DATA_HORA", QStringLiteral("Data/Hora"), PivotArea::Row, 3),
        campo("pvgAnterior", "FLASH_ANTERIOR", QStringLiteral("Registro Anterior"),
              PivotArea::Row, 4),
        campo("pvgAtual", "FLASH_ATUAL", QStringLiteral("Registro Atual"), PivotArea::Row, 5),
        campo("pvgUsuario", "USUARIO", QStringLiteral("Usuário"), PivotArea::Data, 0),
        campo("pvgEstacao", "ESTACAO", QStringLiteral("Estação"), PivotArea::Data, 1),
        campo("pvgTabela", "TABELA", QStringLiteral("Tabela"), PivotArea::Filter, 0),
    });
}

} // namespace

// Shows the lines it is given as one read-only text, so the caller settles the content and the
// order. The dialog keeps no link to the audit row.
TfrmRotinaAuditoria::TfrmRotinaAuditoria(const QStringList &linhas, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRotinaAuditoria"));
    setWindowTitle(QStringLiteral(":: Rotina Auditoria ::"));
    auto *layout = new QVBoxLayout(this);
    mmRotina = new QPlainTextEdit(this);
    mmRotina->setObjectName(QStringLiteral("mmRotina"));
    mmRotina->setReadOnly(true);
    mmRotina->setPlainText(linhas.join(QLatin1Char('\n')));
    layout->addWidget(mmRotina);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    resize(480, 240);
}

TfrmAuditoria::TfrmAuditoria(QWidget *parent)
    : TfrmAuditoria(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAuditoria::TfrmAuditoria(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmAuditoria"));
    setWindowTitle(Caption());
    stbPainel0->setText(QStringLiteral("UF_frmAuditoria"));
    auto *layout = new QVBoxLayout(body());
    pgcAuditoria = new QTabWidget(body());
    pgcAuditoria->setObjectName(QStringLiteral("pgcAuditoria"));
    layout->addWidget(pgcAuditoria);

    // Created without a parent; addTab below hands the page to the tab widget, which then owns it.
    // The log page is built the same way.
    auto *lista = new QWidget;
    lista->setObjectName(QStringLiteral("tbsLista"));
    auto *l1 = new QVBoxLayout(lista);
    auto *opcoes = new QHBoxLayout;
    rbUsuario = new QRadioButton(QStringLiteral("Usuário"), lista);
    rbUsuario->setObjectName(QStringLiteral("rbUsuario"));
    rbRotina = new QRadioButton(QStringLiteral("Rotina"), lista);
    rbRotina->setObjectName(QStringLiteral("rbRotina"));
    rbData = new QRadioButton(QStringLiteral("Data"), lista);
    rbData->setObjectName(QStringLiteral("rbData"));
    // Checked before the signals are connected, so this does not run opcaoMudou; the call at the
    // end of the constructor does that.
    rbUsuario->setChecked(true);
    edtTxtPesquisa = new QLineEdit(lista);
    edtTxtPesquisa->setObjectName(QStringLiteral("edtTxtPesquisa"));
    chkSemelhanca = new QCheckBox(QStringLiteral("Por Semelhança"), lista);
    chkSemelhanca->setObjectName(QStringLiteral("chkSemelhanca"));
    edtDataIni = criaEditData(lista, QStringLiteral("edtDataIni"));
    edtDataFim = criaEditData(lista, QStringLiteral("edtDataFim"));
    btnPesquisaData = new QPushButton(QStringLiteral("Pesquisar"), lista);
    btnPesquisaData->setObjectName(QStringLiteral("btnPesquisaData"));
    btnTodos = new QPushButton(QStringLiteral("Todos os registros"), lista);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    for (QWidget *w : std::initializer_list<QWidget *>{rbUsuario, rbRotina, rbData, edtTxtPesquisa,
                                                       chkSemelhanca, edtDataIni, edtDataFim,
                                                       btnPesquisaData, btnTodos})
        opcoes->addWidget(w);
    opcoes->addStretch();
    l1->addLayout(opcoes);
    dbgAuditoria = new QTableView(lista);
    dbgAuditoria->setObjectName(QStringLiteral("dbgAuditoria"));
    dbgAuditoria->setToolTip(QStringLiteral("Duplo clique para mais informações."));
    modelo_ = new ModeloLinhas(this);
    modelo_->setTitulos({QStringLiteral("Usuário"), QStringLiteral("Data"), QStringLiteral("Hora"),
                         QStringLiteral("Caminho"), QStringLiteral("Local de Acesso")});
    dbgAuditoria->setModel(modelo_);
    dbgAuditoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAuditoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAuditoria->horizontalHeader()->setStretchLastSection(true);
    l1->addWidget(dbgAuditoria, 1);
    pgcAuditoria->addTab(lista, QStringLiteral("Acessos"));

    auto *log = new QWidget;
    log->setObjectName(QStringLiteral("tbsLog"));
    auto *l2 = new QVBoxLayout(log);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período"), log));
    // The period offered runs from today at 00:00:00 to the moment the window is built. The end
    // does not advance by itself: in a window opened at 14:30 it stays at 14:30 until the user
    // changes it.
    dtpIni = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0)), log);
    dtpIni->setObjectName(QStringLiteral("dtpIni"));
    dtpFim = new QDateTimeEdit(QDateTime::currentDateTime(), log);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    for (QDateTimeEdit *e : {dtpIni, dtpFim}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        e->setCalendarPopup(true);
    }
    periodo->addWidget(dtpIni);
    periodo->addWidget(new QLabel(QStringLiteral("à"), log));
    periodo->addWidget(dtpFim);
    btnPesquisarLog = new QPushButton(QStringLiteral("Pesquisar"), log);
    btnPesquisarLog->setObjectName(QStringLiteral("btnPesquisarLog"));
    btnExportar = new QPushButton(QStringLiteral("Exportar"), log);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    periodo->addWidget(btnPesquisarLog);
    periodo->addStretch();
    periodo->addWidget(btnExportar);
    l2->addLayout(periodo);
    pvgLog = new report::PivotGrid(log);
    pvgLog->setObjectName(QStringLiteral("pvgLog"));
    pvgLog->setPivotModel(modeloLog());
    l2->addWidget(pvgLog, 1);
    pgcAuditoria->addTab(log, QStringLiteral("...LOG Alterações"));

    // Moving from one option to another makes two buttons toggle, so opcaoMudou runs twice. Qt has
    // already marked the new button as checked by then, so both runs see the same choice.
    connect(rbUsuario, &QRadioButton::toggled, this, [this] { opcaoMudou(); });
    connect(rbRotina, &QRadioButton::toggled, this, [this] { opcaoMudou(); });
    connect(rbData, &QRadioButton::toggled, this, [this] { opcaoMudou(); });
    // textEdited fires for the user's typing and not for clear() or setText(), so each keystroke
    // queries the database, while the clearing done in opcaoMudou leaves the grid as it was.
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this, [this] { Pesquisa(); });
    connect(btnPesquisaData, &QPushButton::clicked, this, [this] { btnPesquisaDataClick(); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { TodosRegistros(); });
    // The view sits directly on modelo_, so the clicked row number is also the index into its
    // rows. A sorting or filtering proxy between them would need the index mapped back first.
    connect(dbgAuditoria, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { AbreRotina(i.row()); });
    connect(btnPesquisarLog, &QPushButton::clicked, this, [this] { btnPesquisarLogClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    opcaoMudou();
    resize(940, 560);
}

QString TfrmAuditoria::Caption()
{
    return QStringLiteral(":: Auditoria de Acesso ::");
}

// Swaps the inputs between the text search and the date search, empties the ones now shown and
// moves the focus there. It does not search, so the grid keeps its former rows until the next
// query.
void TfrmAuditoria::opcaoMudou()
{
    const bool data = rbData->isChecked();
    edtTxtPesquisa->setVisible(!data);
    chkSemelhanca->setVisible(!data);
    edtDataIni->setVisible(data);
    edtDataFim->setVisible(data);
    btnPesquisaData->setVisible(data);
    if (data) {
        edtDataIni->clear();
        edtDataFim->clear();
        edtDataIni->setFocus();
    } else {
        edtTxtPesquisa->clear();
        edtTxtPesquisa->setFocus();
    }
}

// Handles the two text modes; whatever is not Rotina counts as a user search, since the edit that
// triggers it is hidden in date mode. The text goes to the query as typed, without trimming,
// together with the similarity choice.
void TfrmAuditoria::Pesquisa()
{
    FiltroAuditoria f;
    f.modo = rbRotina->isChecked() ? BuscaAuditoria::Rotina : BuscaAuditoria::Usuario;
    f.texto = edtTxtPesquisa->text();
    f.semelhanca = chkSemelhanca->isChecked();
    modelo_->setLinhas(PesquisaAuditoriaUsuarios(db_, db::currentCompany(), f));
}

// Checks the start date before the end date and stops at the first refusal, with a message and the
// focus on that field, leaving the grid untouched. An empty end date is turned away whenever
// lerDataBR yields no value for it.
void TfrmAuditoria::btnPesquisaDataClick()
{
    const QString recusa = RecusaDataInicialAuditoria(edtDataIni->text());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        edtDataIni->setFocus();
        return;
    }
    const auto fim = lerDataBR(edtDataFim->text().trimmed());
    if (!fim) {
        MensagemSistema(QStringLiteral("Data Inválida !"), QStringLiteral("I"));
        edtDataFim->setFocus();
        return;
    }
    FiltroAuditoria f;
    f.modo = BuscaAuditoria::Data;
    // The start date is read without a test here, so this line depends on
    // RecusaDataInicialAuditoria having returned a reason for text that cannot be read as a date.
    f.inicio = *lerDataBR(edtDataIni->text().trimmed());
    f.fim = *fim;
    modelo_->setLinhas(PesquisaAuditoriaUsuarios(db_, db::currentCompany(), f));
}

// Queries with a default filter, ignoring the option and the text on screen, which stay as they
// are.
void TfrmAuditoria::TodosRegistros()
{
    modelo_->setLinhas(PesquisaAuditoriaUsuarios(db_, db::currentCompany(), {}));
}

// Copies one usage row into labelled lines, reading the values by column name, so the order of the
// grid's columns does not matter here. A row outside the current result is ignored, which covers
// an empty grid and a call with -1.
void TfrmAuditoria::AbreRotina(int linha)
{
    const db::RowSet &r = modelo_->linhas();
    if (linha < 0 || linha >= r.size())
        return;
    const QStringList texto{
        QStringLiteral("Usuario: ") + r.value(linha, QStringLiteral("USUARIO")).toString(),
        QStringLiteral("Local de acesso: ") + r.value(linha, QStringLiteral("ESTACAO")).toString(),
        QStringLiteral("Data: ") +
            r.value(linha, QStringLiteral("DATA")).toDateTime().toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("Hora: ") + r.value(linha, QStringLiteral("HORA")).toString(),
        QStringLiteral("Rotina: ") + r.value(linha, QStringLiteral("ROTINA")).toString()};
    rotina = new TfrmRotinaAuditoria(texto, this);
    // The dialog deletes itself on closing, and rotina is a QPointer, so it turns null then
    // instead of dangling. show() returns at once, while application modality blocks the other
    // windows until the dialog is closed.
    rotina->setAttribute(Qt::WA_DeleteOnClose);
    rotina->setWindowModality(Qt::ApplicationModal);
    rotina->show();
}

// Fetches the log between the two date-times, times of day included, and replaces the grid's rows.
// If the query throws, setRows is not reached, so the former result stays on screen behind the
// message.
void TfrmAuditoria::btnPesquisarLogClick()
{
    try {
        pvgLog->setRows(PRC_ERP_CONS_LOG(
            db_, {db::currentCompany(), dtpIni->dateTime(), dtpFim->dateTime()}));
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar LOG´s. Msg.Orig.: ") + e.message(),
                        QStringLiteral("E"));
    }
}

// Goes through three exits before writing: no fetched rows, a refused confirmation, or an empty
// file name from the picker. It does not query again, so a period changed since the last search
// has no effect on the file.
void TfrmAuditoria::btnExportarClick()
{
    if (pvgLog->rows().isEmpty()) {
        MensagemSistema(QStringLiteral("Não há dados a serem exportados!"), QStringLiteral("I"));
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja exportar a análise para Excel ?")))
        return;
    tarvo::ui::PedidoArquivo pedido;
    pedido.tipo = tarvo::ui::PedidoArquivo::Tipo::Salvar;
    pedido.filtro = QStringLiteral("Excel (*.xlsx)");
    pedido.sufixoPadrao = QStringLiteral("xlsx");
    const QString arquivo = tarvo::ui::EscolheArquivo(pedido);
    if (arquivo.isEmpty())
        return;
    try {
        // Exports the grid's table() and not the raw rows tested above. Failures raised as Error
        // end in a message, and the window stays usable for another try.
        report::ExportaTabelaDinamica(pvgLog->table(), QStringLiteral("Auditoria"), arquivo);
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao exportar análise para Excel! Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

} // namespace tarvo::admin::ui
