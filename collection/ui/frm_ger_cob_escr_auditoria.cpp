// The audit page of the escritural centre: the remittance and return files kept by the
// writers, and their download to a folder.

#include "collection/auditoria_rem_ret.h"
#include "collection/ui/frm_ger_cob_escr.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

// Holds the one opener that setAbridorArquivo writes and abre reads. Being a function-local
// static, it is built at the first call, whatever the order in which other statics start. It stays
// an empty function until one is set, and abre tests for that.
TfrmGerCobEscr::AbridorArquivo &abridor()
{
    static TfrmGerCobEscr::AbridorArquivo a;
    return a;
}

// Each user's own column settings.
QString nomeGradeAuditoria()
{
    // The user code closes the grid's name, so user 7 gets "frmGerCobEscr.dbgAuditoria.7". Loading
    // and saving the layout both take the name from here and must keep doing so, or saved columns
    // would not be found again.
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return u"frmGerCobEscr.dbgAuditoria.%1"_s.arg(usuario.userCode);
}

} // namespace

QString TfrmGerCobEscr::pastaDownload_;

// Replaces the opener for all windows of the class, not just one. Passing an empty function brings
// back the desktop's default program.
void TfrmGerCobEscr::setAbridorArquivo(AbridorArquivo a)
{
    abridor() = std::move(a);
}

// Builds the page's widgets and wires them, but leaves the branches, dates and stored layout to
// preparaAuditoria, which needs these widgets to exist.
void TfrmGerCobEscr::montaAuditoria()
{
    tbsAuditoria = new QWidget(pgcPrincipal);
    tbsAuditoria->setObjectName(u"tbsAuditoria"_s);
    pgcPrincipal->addTab(tbsAuditoria, u"Auditoria Remessa/Retorno"_s);
    auto *v = new QVBoxLayout(tbsAuditoria);
    auto *filtros = new QGridLayout;
    cbbFilialAuditoria = new QComboBox(tbsAuditoria);
    cbbFilialAuditoria->setObjectName(u"cbbFilialAuditoria"_s);
    cbbFilialAuditoria->setMinimumWidth(220);
    dtpDataIniAuditoria = new QDateEdit(tbsAuditoria);
    dtpDataIniAuditoria->setObjectName(u"dtpDataIniAuditoria"_s);
    dtpDataIniAuditoria->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtpDataIniAuditoria->setCalendarPopup(true);
    dtpDataFimAuditoria = new QDateTimeEdit(tbsAuditoria);
    dtpDataFimAuditoria->setObjectName(u"dtpDataFimAuditoria"_s);
    dtpDataFimAuditoria->setDisplayFormat(u"dd/MM/yyyy HH:mm"_s);
    dtpDataFimAuditoria->setCalendarPopup(true);
    auto *tipo = new QGroupBox(u"Tipo"_s, tbsAuditoria);
    tipo->setObjectName(u"rdgTipoAuditoria"_s);
    auto *t = new QHBoxLayout(tipo);
    rdbAudRemessa = new QRadioButton(u"Remessa"_s, tipo);
    rdbAudRetorno = new QRadioButton(u"Retorno"_s, tipo);
    rdbAudAmbos = new QRadioButton(u"Ambos"_s, tipo);
    rdbAudRemessa->setObjectName(u"rdbAudRemessa"_s);
    rdbAudRetorno->setObjectName(u"rdbAudRetorno"_s);
    rdbAudAmbos->setObjectName(u"rdbAudAmbos"_s);
    rdbAudAmbos->setChecked(true);
    for (QRadioButton *r : {rdbAudRemessa, rdbAudRetorno, rdbAudAmbos})
        t->addWidget(r);
    edtUsuarioAuditoria = new QLineEdit(tbsAuditoria);
    edtUsuarioAuditoria->setObjectName(u"edtUsuarioAuditoria"_s);
    btnConsultarAuditoria = new QPushButton(u"Consultar"_s, tbsAuditoria);
    btnConsultarAuditoria->setObjectName(u"btnConsultarAuditoria"_s);
    filtros->addWidget(new QLabel(u"Filial"_s, tbsAuditoria), 0, 0);
    filtros->addWidget(cbbFilialAuditoria, 1, 0);
    filtros->addWidget(new QLabel(u"De"_s, tbsAuditoria), 0, 1);
    filtros->addWidget(dtpDataIniAuditoria, 1, 1);
    filtros->addWidget(new QLabel(u"Até"_s, tbsAuditoria), 0, 2);
    filtros->addWidget(dtpDataFimAuditoria, 1, 2);
    filtros->addWidget(tipo, 0, 3, 2, 1);
    filtros->addWidget(new QLabel(u"Usuário ERP"_s, tbsAuditoria), 0, 4);
    filtros->addWidget(edtUsuarioAuditoria, 1, 4);
    filtros->addWidget(btnConsultarAuditoria, 1, 5);
    filtros->setColumnStretch(6, 1);
    v->addLayout(filtros);

    dbgAuditoria = new QTableView(tbsAuditoria);
    dbgAuditoria->setObjectName(u"dbgAuditoria"_s);
    dbgAuditoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAuditoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAuditoria->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgAuditoria->setAlternatingRowColors(true);
    dbgAuditoria->setToolTip(
        u"Duplo clique para download dos arquivos de Remessa e Retorno gerados nesse período."_s);
    // The grid owns the model, while the model reads a dataset that belongs to the window.
    auto *model = new db::DatasetModel(&adodtsAuditoria, dbgAuditoria);
    model->setReadOnly(true);
    model->setColumns({{u"DT_HR"_s, u"Data"_s},
                       {u"NOME_USR"_s, u"Usuário ERP"_s},
                       {u"COD_DIV"_s, u"Filial"_s},
                       {u"QTD_BOL"_s, u"Qtd.Bol"_s},
                       {u"TIPO"_s, u"Tipo"_s},
                       {u"NOME_MAQ"_s, u"EstaçãoTrabalho"_s},
                       {u"NOME_USR_WIN"_s, u"UsuárioWindows"_s}});
    dbgAuditoria->setModel(model);
    // Widths in characters, as the columns were laid out.
    const int largura = dbgAuditoria->fontMetrics().averageCharWidth();
    // One width per column, in the order given to setColumns, so a column added or moved there
    // needs the same change here. With an average character of 7 pixels, the first column gets 18
    // * 7 + 12 = 138.
    const QList<int> caracteres = {18, 20, 5, 7, 5, 20, 20};
    for (int i = 0; i < caracteres.size(); ++i)
        dbgAuditoria->setColumnWidth(i, caracteres[i] * largura + 12);
    v->addWidget(dbgAuditoria, 1);

    // This must follow setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one. It moves the dataset to the clicked row, and the download
    // reads its key from that row.
    connect(dbgAuditoria->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [model](const QModelIndex &atual) { model->setCurrentRow(atual.row()); });
    connect(dbgAuditoria, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { BaixaArquivosAuditoria(); }); });
    connect(btnConsultarAuditoria, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ConsultaAuditoria(); }); });
    // Both events lead to the same handler, so the action's text follows the first row after
    // opening as well as later moves.
    adodtsAuditoria.AfterScroll = [this](db::Dataset &) { auditoriaAfterScroll(); };
    adodtsAuditoria.AfterOpen = [this](db::Dataset &) { auditoriaAfterScroll(); };
}

// The period starts as the current day by the database server's clock, not the workstation's: on
// 10 March it runs from 10/03 to 10/03 23:59.
void TfrmGerCobEscr::preparaAuditoria()
{
    PreencheComboFiliais(db_, receivables::EscopoUsuario(db_), true, cbbFilialAuditoria);
    cbbFilialAuditoria->setCurrentIndex(0);
    const QDateTime agora = db_.serverDateTime();
    dtpDataIniAuditoria->setDate(agora.date());
    dtpDataFimAuditoria->setDateTime(QDateTime(agora.date(), QTime(23, 59)));
    CarregaLayoutGrade(dbgAuditoria, nomeGradeAuditoria());
}

void TfrmGerCobEscr::gravaLayoutAuditoria()
{
    // Nothing is written while mostrada_ is false, since saving then could put the starting widths
    // over the user's stored ones.
    if (mostrada_)
        GravaLayoutGrade(dbgAuditoria, nomeGradeAuditoria());
}

void TfrmGerCobEscr::auditoriaAfterScroll()
{
    // actGerar is shared with the other pages, so its text changes only while this page is in
    // front. The open and empty tests come before the field is read; with no row the text stays as
    // it was.
    if (pgcPrincipal->currentWidget() != tbsAuditoria || !adodtsAuditoria.Active()
        || adodtsAuditoria.IsEmpty())
        return;
    // Trimming lets a padded "RET " match too. Any other type takes the remittance text.
    actGerar->setText(adodtsAuditoria.FieldByName(u"TIPO"_s).AsString().trimmed() == u"RET"_s
                          ? u"Relatório de liquidação"_s
                          : u"Dados da Remessa"_s);
}

void TfrmGerCobEscr::ConsultaAuditoria()
{
    FiltroAuditoria f;
    f.empresa = db::currentCompany();
    // The branch code is read from the first three characters of the item, so "012" gives 12. Text
    // that does not start with a number gives 0.
    f.filial = cbbFilialAuditoria->currentText().left(3).toInt();
    f.de = dtpDataIniAuditoria->date();
    f.ate = dtpDataFimAuditoria->dateTime();
    f.tipo = rdbAudRemessa->isChecked()   ? FiltroAuditoria::Tipo::Remessa
             : rdbAudRetorno->isChecked() ? FiltroAuditoria::Tipo::Retorno
                                          : FiltroAuditoria::Tipo::Ambos;
    f.usuario = edtUsuarioAuditoria->text();
    const collection::ConsultaAuditoria c = MontaConsultaAuditoria(f);
    // The list is closed before its SQL and parameters are replaced, so rows of the former filter
    // do not remain under the new one.
    adodtsAuditoria.Close();
    adodtsAuditoria.setSql(c.sql);
    adodtsAuditoria.setParams(c.params);
    adodtsAuditoria.Open();
    adodtsAuditoria.First();
    // Selecting the first row also makes it current, which keeps the highlighted line and the
    // dataset on the same record. An empty result selects nothing.
    if (auto *m = qobject_cast<db::DatasetModel *>(dbgAuditoria->model()); m && m->rowCount() > 0)
        dbgAuditoria->selectRow(0);
}

bool TfrmGerCobEscr::SelecionaPastaDownload()
{
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Pasta;
    pedido.titulo = u"Selecione uma pasta para download dos arquivos de Remessa/Retorno."_s;
    pedido.inicio = pastaDownload_;
    const QString pasta = ui::EscolheArquivo(pedido);
    // A cancelled choice writes nothing (not the drive's root).
    if (pasta.isEmpty())
        return false;
    // The file names are joined to this folder, so it must end in a separator: "D:/rem" becomes
    // "D:/rem/", while "C:/" stays as it is. The next dialog starts from it.
    pastaDownload_ = pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
    return true;
}

void TfrmGerCobEscr::BaixaArquivosAuditoria()
{
    if (!adodtsAuditoria.Active() || adodtsAuditoria.IsEmpty())
        return;
    // The folder is asked for before the record is read, so cancelling costs no query and leaves
    // the paths of the previous download untouched.
    if (!SelecionaPastaDownload())
        return;
    const AuditoriaRemRet r = LeAuditoriaRemRet(
        db_, db::currentCompany(), adodtsAuditoria.FieldByName(u"COD_AUDIT"_s).AsLargeInt());
    // The collection:: prefix is needed because the plain name would find this very method, which
    // hides the free function.
    const ArquivosBaixados b = collection::BaixaArquivosAuditoria(r, pastaDownload_);
    arquivoBaixado_ = b.arquivo;
    pdfBaixado_ = b.pdf;
    BaixaArquivoAuditoria();
    BaixaPdfAuditoria();
}

namespace {

void abre(const QString &caminho)
{
    // An empty path means there is nothing to open, and a refused file is skipped without a
    // message. Both tests also stand before a replaced opener. The desktop branch makes the path
    // absolute, since a relative one would not give a full file URL.
    if (caminho.isEmpty() || !PodeAbrirArquivoBaixado(caminho))
        return;
    if (abridor())
        abridor()(caminho);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()));
}

} // namespace

// Opens the path left by the last BaixaArquivosAuditoria; before any download it is empty and
// nothing happens.
void TfrmGerCobEscr::BaixaArquivoAuditoria()
{
    abre(arquivoBaixado_);
}

void TfrmGerCobEscr::BaixaPdfAuditoria()
{
    abre(pdfBaixado_);
}

} // namespace tarvo::collection
