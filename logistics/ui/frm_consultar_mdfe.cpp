#include "logistics/ui/frm_consultar_mdfe.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/consulta_mdfe.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

int empresaAtual()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// Grid columns after the expand button: title and result column.
const char *const kColunas[][2] = {{"Data", "DATA"},
                                   {"MDFe", "MDFE_NUM"},
                                   {"Série", "MDFE_SERIE"},
                                   {"Rom.", "ROMID"},
                                   {"Itinerário", "ITNDES"},
                                   {"Veículo", "MODELO"},
                                   {"Placa", "PLACA"},
                                   {"Peso Bruto", "PESO_BRUTO"},
                                   {"Chave de Acesso", "MDFE_CHAVEACESSO"},
                                   {"Resultado SEFAZ", "RESULTADO_SEFAZ"}};

QString textoData(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
}

QTableView *gradeDetalhe(const db::RowSet &rs, const QList<QPair<QString, QString>> &colunas)
{
    auto *modelo = new QStandardItemModel(0, static_cast<int>(colunas.size()));
    for (int c = 0; c < colunas.size(); ++c)
        modelo->setHeaderData(c, Qt::Horizontal, colunas[c].first);
    for (qsizetype r = 0; r < rs.rows.size(); ++r) {
        QList<QStandardItem *> linha;
        for (const auto &[titulo, coluna] : colunas) {
            const QVariant v = rs.value(r, coluna);
            QString texto = v.toString();
            if (coluna == u"DATA"_s)
                texto = textoData(v);
            else if (coluna == u"VR_NF"_s)
                texto = formatFloat(v.toDouble(), 2);
            else if (coluna == u"PESO_BRUTO"_s)
                texto = formatFloat(v.toDouble(), 3);
            linha << new QStandardItem(texto);
        }
        modelo->appendRow(linha);
    }
    auto *g = new QTableView;
    g->setObjectName(u"dbgDetalhe"_s);
    g->setModel(modelo);
    modelo->setParent(g);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

TfrmConsultarMDFe::TfrmConsultarMDFe(nfe::TdmNFe &dm, nfe::StatusSefaz &status, QWidget *parent)
    : TfrmTempNewForm(parent), dm_(dm), status_(status)
{
    setObjectName(u"frmConsultarMDFe"_s);
    setWindowTitle(u":: Consultar MDFe SEFAZ ::"_s);

    cbxFilial = new QComboBox(body());
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(240);

    rgFiltros = new QGroupBox(u"Filtros"_s, body());
    rgFiltros->setObjectName(u"rgFiltros"_s);
    rbNumero = new QRadioButton(u"Num. MDF-e"_s, rgFiltros);
    rbNumero->setObjectName(u"rbNumero"_s);
    rbNumero->setChecked(true);
    rbChave = new QRadioButton(u"Chave de Acesso"_s, rgFiltros);
    rbChave->setObjectName(u"rbChave"_s);
    rbData = new QRadioButton(u"Data Composição"_s, rgFiltros);
    rbData->setObjectName(u"rbData"_s);
    auto *opcoes = new QHBoxLayout(rgFiltros);
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *rb : {rbNumero, rbChave, rbData}) {
        opcoes->addWidget(rb);
        grupo->addButton(rb);
    }

    lblPesquisa = new QLabel(u"Nº do MDFe"_s, body());
    lblPesquisa->setObjectName(u"lblPesquisa"_s);
    edtPesquisa = new QLineEdit(body());
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    edtPesquisa->setMaxLength(44);
    edtPesquisa->setMinimumWidth(320);
    edtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtPesquisa));
    lblSerie = new QLabel(u"Série"_s, body());
    lblSerie->setObjectName(u"lblSerie"_s);
    edtSerie = new QLineEdit(body());
    edtSerie->setObjectName(u"edtSerie"_s);
    edtSerie->setMaxLength(3);
    edtSerie->setMaximumWidth(60);
    lblDataInicial = new QLabel(u"Data Inicial"_s, body());
    lblDataInicial->setObjectName(u"lblDataInicial"_s);
    dtpDataInicial = new QDateEdit(body());
    dtpDataInicial->setObjectName(u"dtpDataInicial"_s);
    lblA = new QLabel(u"à"_s, body());
    lblA->setObjectName(u"lblA"_s);
    lblDataFinal = new QLabel(u"Data Final"_s, body());
    lblDataFinal->setObjectName(u"lblDataFinal"_s);
    dtpDataFinal = new QDateEdit(body());
    dtpDataFinal->setObjectName(u"dtpDataFinal"_s);
    for (QDateEdit *d : {dtpDataInicial, dtpDataFinal}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    btnLocalizar = new QPushButton(u"Localizar"_s, body());
    btnLocalizar->setObjectName(u"btnLocalizar"_s);
    btnExportar = new QPushButton(u"Exportar"_s, body());
    btnExportar->setObjectName(u"btnExportar"_s);

    auto *topo = new QGridLayout;
    topo->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    topo->addWidget(cbxFilial, 1, 0);
    topo->addWidget(rgFiltros, 0, 1, 2, 1);
    auto *pesquisa = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{lblPesquisa, edtPesquisa, lblSerie, edtSerie,
                                                       lblDataInicial, dtpDataInicial, lblA,
                                                       lblDataFinal, dtpDataFinal})
        pesquisa->addWidget(w);
    pesquisa->addStretch(1);
    pesquisa->addWidget(btnLocalizar);
    pesquisa->addWidget(btnExportar);
    topo->setColumnStretch(2, 1);

    modelo_ = new QStandardItemModel(0, 11, this);
    modelo_->setHeaderData(0, Qt::Horizontal, QString());
    for (int c = 0; c < 10; ++c)
        modelo_->setHeaderData(c + 1, Qt::Horizontal, QString::fromUtf8(kColunas[c][0]));
    dbgMDFes = new QTableView(body());
    dbgMDFes->setObjectName(u"dbgMDFes"_s);
    dbgMDFes->setModel(modelo_);
    dbgMDFes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgMDFes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgMDFes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgMDFes->horizontalHeader()->setStretchLastSection(true);
    dbgMDFes->setColumnWidth(0, 24);
    expansao = new ui::ExpandableRows(dbgMDFes, 0, [this](int linha) {
        QWidget *w = nullptr;
        ui::guarded([&] { w = detalheDaLinha(linha); });
        return w;
    });

    auto *principal = new QVBoxLayout(body());
    principal->addLayout(topo);
    principal->addLayout(pesquisa);
    principal->addWidget(dbgMDFes, 1);

    connect(grupo, &QButtonGroup::buttonClicked, this, [this] { rgFiltrosClick(); });
    connect(btnLocalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnLocalizarClick(); }); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    rgFiltrosClick();
}

void TfrmConsultarMDFe::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmConsultarMDFe::FormShow()
{
    db::Database &db = dm_.adoconn();
    const QDate hoje = db::DataHoraServidor(db).date();
    dtpDataInicial->setDate(hoje);
    dtpDataFinal->setDate(hoje);
    cbxFilial->clear();
    const int empresa = empresaAtual();
    const app::LookupScope escopo = app::lookupScope(db, empresa, usuarioAtual());
    for (const app::LookupItem &item : app::ComboFiliais(db, escopo, false))
        cbxFilial->addItem(item.text, item.code);
    const int padrao = db.scalar(u"SELECT COD_DIV_PADRAO FROM NFE_STATUS"_s).toInt();
    cbxFilial->setCurrentIndex(cbxFilial->findData(padrao));
    rgFiltrosClick();
}

void TfrmConsultarMDFe::rgFiltrosClick()
{
    const bool data = rbData->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblPesquisa, edtPesquisa, lblSerie, edtSerie})
        w->setVisible(!data);
    for (QWidget *w : std::initializer_list<QWidget *>{lblDataInicial, dtpDataInicial, lblA,
                                                       lblDataFinal, dtpDataFinal})
        w->setVisible(data);
    lblSerie->setVisible(rbNumero->isChecked());
    edtSerie->setVisible(rbNumero->isChecked());
    lblPesquisa->setText(rbChave->isChecked() ? u"Chave de Acesso"_s : u"Nº do MDFe"_s);
    (data ? static_cast<QWidget *>(dtpDataInicial) : edtPesquisa)->setFocus();
}

void TfrmConsultarMDFe::btnLocalizarClick()
{
    const int filial = cbxFilial->currentIndex() >= 0 ? cbxFilial->currentData().toInt() : 0;
    ConsultaMDFe c;
    c.filtro = rbData->isChecked()    ? FiltroMDFe::Data
               : rbChave->isChecked() ? FiltroMDFe::Chave
                                      : FiltroMDFe::Numero;
    if (c.filtro == FiltroMDFe::Chave)
        c.chave = edtPesquisa->text();
    else
        c.numero = edtPesquisa->text();
    c.serie = edtSerie->text();
    c.inicio = dtpDataInicial->date();
    c.fim = dtpDataFinal->date();
    if (const RecusaConsultaMDFe recusa = VerificaConsultaMDFe(filial, c)) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        switch (recusa.campo) {
        case CampoConsultaMDFe::Filial:
            cbxFilial->setFocus();
            break;
        case CampoConsultaMDFe::Serie:
            edtSerie->setFocus();
            break;
        default:
            edtPesquisa->setFocus();
        }
        return;
    }
    // The branch's parameters give the certificate the situation queries use.
    nfe::CarregaParametrosNFe(dm_, filial);
    db::RowSet linhas = ConsultaMDFes(dm_.adoconn(), empresaAtual(), filial, c);
    nfe::ServicosMDFe servicos(dm_, status_.valores, painel_);
    // One request per listed manifest, kept in the row: painting never asks again.
    const qsizetype total = linhas.rows.size();
    qsizetype feitos = 0;
    PreencheResultadosSefaz(linhas, [&](const QString &chave, int &codigo, QString &motivo) {
        // A period search asks many times: the status bar tells how far it went.
        stbPainel0->setText(u"Consultando MDFe %1 de %2..."_s.arg(++feitos).arg(total));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        servicos.ConsultaSituacaoMDFe(chave, codigo, motivo);
    });
    stbPainel0->setText(total > 0 ? u"Concluído!"_s : QString());
    lista_ = std::move(linhas);
    preencheGrade();
    if (!lista_.rows.isEmpty()) {
        MensagemSistema(u"Consulta concluída! Verifique o resultado de cada MDFe!"_s, u"I"_s);
    } else if (c.filtro == FiltroMDFe::Data) {
        MensagemSistema(u"Não há MDFes emitidos no período informado!"_s, u"I"_s);
        dtpDataInicial->setFocus();
    } else {
        MensagemSistema(u"MDFe não encontrado!"_s, u"I"_s);
        edtPesquisa->setFocus();
    }
}

void TfrmConsultarMDFe::preencheGrade()
{
    expansao->collapseAll();
    modelo_->removeRows(0, modelo_->rowCount());
    for (qsizetype r = 0; r < lista_.rows.size(); ++r) {
        QList<QStandardItem *> linha{new QStandardItem(u"+"_s)};
        for (const auto &c : kColunas) {
            const QString coluna = QString::fromLatin1(c[1]);
            const QVariant v = lista_.value(r, coluna);
            QString texto = v.toString();
            if (coluna == u"DATA"_s)
                texto = textoData(v);
            else if (coluna == u"PESO_BRUTO"_s)
                texto = formatFloat(v.toDouble(), 3);
            linha << new QStandardItem(texto);
        }
        modelo_->appendRow(linha);
    }
}

QWidget *TfrmConsultarMDFe::detalheDaLinha(int linha)
{
    if (linha < 0 || linha >= lista_.rows.size())
        return nullptr;
    db::Database &db = dm_.adoconn();
    const int empresa = lista_.value(linha, u"COD_EMP"_s).toInt();
    if (lista_.value(linha, u"TIPO_EMITENTE"_s).toInt() == 1)
        return gradeDetalhe(
            CtesDoMDFe(db, empresa, lista_.value(linha, u"ROMID"_s).toInt()),
            {{u"Cidade"_s, u"CIDADE"_s}, {u"Chave de Acesso CTe"_s, u"CHAVE_ACESSO_CTE"_s}});
    return gradeDetalhe(NotasDoMDFe(db, empresa, lista_.value(linha, u"MDFE_DIV"_s).toInt(),
                                    lista_.value(linha, u"MDFE_NUM"_s).toInt(),
                                    lista_.value(linha, u"MDFE_SERIE"_s).toString()),
                        {{u"NF"_s, u"NF"_s},
                         {u"Série"_s, u"SERIE"_s},
                         {u"Data"_s, u"DATA"_s},
                         {u"Valor NF"_s, u"VR_NF"_s},
                         {u"Cliente"_s, u"CLIENTE"_s},
                         {u"Peso Bruto"_s, u"PESO_BRUTO"_s}});
}

void TfrmConsultarMDFe::btnExportarClick()
{
    try {
        const QString arquivo = homePath(u"ResultadosMDFe.slk"_s);
        ui::exportGrid(*dbgMDFes, ui::GridExportType::Sylk, arquivo);
        ui::openExportedFile(arquivo);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
}

} // namespace tarvo::logistics
