#include "taxbooks/ui/frm_mxf_auditoria_importacoes.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

struct ColunaItem {
    const char *campo;
    const char *titulo;
};

const QList<ColunaItem> &colunasPisCofins()
{
    static const QList<ColunaItem> c{
        {"COD_PROD", "Código"},           {"DESCRICAO", "Descrição"},
        {"NCM", "NCM"},                   {"NAT_REC", "Cód.Natureza\nReceita"},
        {"PIS_CST_E", "Entrada\nCST PIS"}, {"PIS_ALQ_E", "Entrada\nAlíq.PIS"},
        {"COFINS_CST_E", "Entrada\nCST COFINS"}, {"COFINS_ALQ_E", "Entrada\nAlíq.COFINS"},
        {"PIS_CST_S", "Saída\nCST PIS"},   {"PIS_ALQ_S", "Saída\nAlíq.PIS"},
        {"COFINS_CST_S", "Saída\nCST COFINS"}, {"COFINS_ALQ_S", "Saída\nAlíq.COFINS"}};
    return c;
}

const QList<ColunaItem> &colunasIcms()
{
    static const QList<ColunaItem> c = [] {
        QList<ColunaItem> l{{"COD_PROD", "Código"}, {"DESCRICAO", "Descrição"},
                            {"DESC_TIPO_MVA", "Tipo MVA"}, {"MVA", "MVA"}};
        static const char *campos[4][7] = {
            {"SAC_CFOP", "SAC_CST", "SAC_CSTVINC", "SAC_ALQ", "SAC_RBC", "SAC_ALQST", "SAC_RBCST"},
            {"SAS_CFOP", "SAS_CST", "SAS_CSTVINC", "SAS_ALQ", "SAS_RBC", "SAS_ALQST", "SAS_RBCST"},
            {"SNC_CFOP", "SNC_CST", "SNC_CSTVINC", "SNC_ALQ", "SNC_RBC", "SNC_ALQST", "SNC_RBCST"},
            {"SVC_CFOP", "SVC_CST", "SVC_CSTVINC", "SVC_ALQ", "SVC_RBC", "SVC_ALQST", "SVC_RBCST"}};
        static const char *titulos[4][7] = {
            {"SAC\nCFOP Vinc.", "SAC\nCST Inf.", "SAC\nCST Vinc.", "SAC\nAliq.ICMS", "SAC\nRed.BC.",
             "SAC\nAliq.ST", "SAC\nRed.BC.ST"},
            {"SAS\nCFOP", "SAS\nCST Inf.", "SAS\nCST Vinc.", "SAS\nAliq.", "SAS\nRed.BC.",
             "SAS\nAliq.ST", "SAS\nRed.BC.ST"},
            {"SNC\nCFOP", "SNC\nCST Inf.", "SNC\nCST Vinc.", "SNC\nAliq.", "SNC\nRed.BC.",
             "SNC\nAliq.ST", "SNC\nRed.BC.ST"},
            {"SVC\nCFOP", "SVC\nCST Inf.", "SVC\nCST Vinc.", "SVC\nAliq.", "SVC\nRed.BC.",
             "SVC\nAliq.ST", "SVC\nRed.BC.ST"}};
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 7; ++i)
                l.append(ColunaItem{campos[s][i], titulos[s][i]});
        return l;
    }();
    return c;
}

bool taxa(const char *campo)
{
    const QString c = QLatin1String(campo);
    return c == u"MVA"_s || c.contains(u"_ALQ"_s) || c.contains(u"_RBC"_s);
}

const QStringList &titulosCabecalho()
{
    static const QStringList t{u"Filial"_s, u"ID Atualização"_s, u"Usuário"_s, u"Data"_s,
                               u"Tipo Atualização"_s};
    return t;
}

} // namespace

QString TfrmMXFAuditoriaImportacoes::Caption()
{
    return u":: Auditoria de Importações ::"_s;
}

TfrmMXFAuditoriaImportacoes::TfrmMXFAuditoriaImportacoes(QWidget *parent)
    : TfrmMXFAuditoriaImportacoes(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmMXFAuditoriaImportacoes::TfrmMXFAuditoriaImportacoes(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmMXFAuditoriaImportacoes"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(criaPesquisa(), u"Pesquisa"_s);
    pgcPrincipal->addTab(criaDetalhe(), u"Detalhe"_s);
    layout->addWidget(pgcPrincipal, 1);
    const std::array<std::pair<QRadioButton *, PesquisaLogMXF>, 5> opcoes{
        std::pair{rdbOpc1, PesquisaLogMXF::Usuario}, std::pair{rdbOpc2, PesquisaLogMXF::Data},
        std::pair{rdbOpc3, PesquisaLogMXF::PisCofins}, std::pair{rdbOpc4, PesquisaLogMXF::Icms},
        std::pair{rdbOpc5, PesquisaLogMXF::Filial}};
    for (const auto &o : opcoes) {
        const PesquisaLogMXF qual = o.second;
        connect(o.first, &QRadioButton::clicked, this, [this, qual] { ConfiguraPesquisa(qual); });
    }
    connect(edtTxtPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.isEmpty())
            PesquisaLog(true);
    });
    connect(sbtPesqPorData, &QToolButton::clicked, this, [this] { PesquisaLog(true); });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this](bool todos) {
        edtTxtPesquisa->setEnabled(!todos);
        ckbPorSemelhanca->setEnabled(!todos && opcao() == PesquisaLogMXF::Usuario);
        PesquisaLog(false);
    });
    connect(dbGridMain, &QTableWidget::currentCellChanged, this,
            [this](int linha) { mostraCabecalho(linha); });
}

QWidget *TfrmMXFAuditoriaImportacoes::criaPesquisa()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *opcoes = new QHBoxLayout;
    const auto radio = [pagina, opcoes](const QString &nome, const QString &texto) {
        auto *r = new QRadioButton(texto, pagina);
        r->setObjectName(nome);
        opcoes->addWidget(r);
        return r;
    };
    rdbOpc1 = radio(u"rdbOpc1"_s, u"Usuário"_s);
    rdbOpc2 = radio(u"rdbOpc2"_s, u"Data"_s);
    rdbOpc3 = radio(u"rdbOpc3"_s, u"PIS/COFINS"_s);
    rdbOpc4 = radio(u"rdbOpc4"_s, u"ICMS"_s);
    rdbOpc5 = radio(u"rdbOpc5"_s, u"Filial"_s);
    rdbOpc1->setChecked(true);
    opcoes->addStretch(1);
    v->addLayout(opcoes);
    auto *linha = new QHBoxLayout;
    edtTxtPesquisa = new QLineEdit(pagina);
    edtTxtPesquisa->setObjectName(u"edtTxtPesquisa"_s);
    connect(edtTxtPesquisa, &QLineEdit::textEdited, edtTxtPesquisa, [this](const QString &t) {
        if (t != t.toUpper())
            edtTxtPesquisa->setText(t.toUpper());
    });
    dtpInicial = new QDateEdit(pagina);
    dtpInicial->setObjectName(u"dtpInicial"_s);
    dtpInicial->setCalendarPopup(true);
    lblA = new QLabel(u"à"_s, pagina);
    dtpFinal = new QDateEdit(pagina);
    dtpFinal->setObjectName(u"dtpFinal"_s);
    dtpFinal->setCalendarPopup(true);
    sbtPesqPorData = new QToolButton(pagina);
    sbtPesqPorData->setObjectName(u"sbtPesqPorData"_s);
    sbtPesqPorData->setText(u"Pesquisar"_s);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, pagina);
    ckbPorSemelhanca->setObjectName(u"ckbPorSemelhanca"_s);
    ckbPorSemelhanca->setChecked(true);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, pagina);
    ckbTodosRegistros->setObjectName(u"ckbTodosRegistros"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{edtTxtPesquisa, dtpInicial, lblA, dtpFinal,
                                                       sbtPesqPorData, ckbPorSemelhanca,
                                                       ckbTodosRegistros})
        linha->addWidget(w, w == edtTxtPesquisa ? 1 : 0);
    v->addLayout(linha);
    dbGridMain = new QTableWidget(0, int(titulosCabecalho().size()), pagina);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    dbGridMain->setHorizontalHeaderLabels(titulosCabecalho());
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(dbGridMain, 1);
    return pagina;
}

QWidget *TfrmMXFAuditoriaImportacoes::criaPaginaItens(bool icms, QTableWidget *&grade)
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *g = new QGridLayout;
    int coluna = 0;
    for (const char *rotulo : {"Log", "Tipo", "Usuário", "Data/Hora"}) {
        auto *e = new QLineEdit(pagina);
        e->setReadOnly(true);
        e->setObjectName(u"edt%1%2"_s.arg(QString::fromUtf8(rotulo).remove(u'/'),
                                          icms ? u"ICMS"_s : u"PISCOFINS"_s));
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), 0, coluna++);
        g->addWidget(e, 0, coluna++);
        camposCabecalho_ << e;
    }
    v->addLayout(g);
    v->addWidget(new QLabel(u"Produtos"_s, pagina));
    const QList<ColunaItem> &colunas = icms ? colunasIcms() : colunasPisCofins();
    grade = new QTableWidget(0, int(colunas.size()), pagina);
    grade->setObjectName(icms ? u"grdItensICMS"_s : u"grdItensPISCOFINS"_s);
    QStringList titulos;
    for (const ColunaItem &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    grade->setHorizontalHeaderLabels(titulos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grade, 1);
    return pagina;
}

QWidget *TfrmMXFAuditoriaImportacoes::criaDetalhe()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *h = new QHBoxLayout;
    dblckFilial = new QComboBox(pagina);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setEnabled(false);
    dblckFilial->setMinimumWidth(300);
    h->addWidget(new QLabel(u"Filial"_s, pagina));
    h->addWidget(dblckFilial);
    h->addStretch(1);
    v->addLayout(h);
    pgcItens = new QTabWidget(pagina);
    pgcItens->setObjectName(u"pgcItens"_s);
    pgcItens->addTab(criaPaginaItens(false, grdItensPISCOFINS), u"PIS/COFINS"_s);
    pgcItens->addTab(criaPaginaItens(true, grdItensICMS), u"ICMS"_s);
    v->addWidget(pgcItens, 1);
    return pagina;
}

void TfrmMXFAuditoriaImportacoes::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmMXFAuditoriaImportacoes::FormShow()
{
    dblckFilial->clear();
    dblckFilial->addItem(QString(), 0);
    QSqlQuery f = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {db::currentCompany()});
    while (f.next())
        dblckFilial->addItem(u"00%1-%2"_s.arg(f.value(0).toInt()).arg(f.value(1).toString()),
                             f.value(0).toInt());
    dtpInicial->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    ConfiguraPesquisa(PesquisaLogMXF::Usuario);
    PesquisaLog(false);
    pgcPrincipal->setCurrentIndex(0);
}

PesquisaLogMXF TfrmMXFAuditoriaImportacoes::opcao() const
{
    if (rdbOpc2->isChecked())
        return PesquisaLogMXF::Data;
    if (rdbOpc3->isChecked())
        return PesquisaLogMXF::PisCofins;
    if (rdbOpc4->isChecked())
        return PesquisaLogMXF::Icms;
    if (rdbOpc5->isChecked())
        return PesquisaLogMXF::Filial;
    return PesquisaLogMXF::Usuario;
}

void TfrmMXFAuditoriaImportacoes::ConfiguraPesquisa(PesquisaLogMXF o)
{
    const bool porData = o == PesquisaLogMXF::Data;
    const bool porTexto = o == PesquisaLogMXF::Usuario || o == PesquisaLogMXF::Filial;
    edtTxtPesquisa->setVisible(porTexto);
    for (QWidget *w : std::initializer_list<QWidget *>{dtpInicial, lblA, dtpFinal, sbtPesqPorData})
        w->setVisible(porData);
    ckbPorSemelhanca->setEnabled(o == PesquisaLogMXF::Usuario && !ckbTodosRegistros->isChecked());
    // Only digits for a branch.
    edtTxtPesquisa->setValidator(
        o == PesquisaLogMXF::Filial
            ? new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtTxtPesquisa)
            : nullptr);
    if (o == PesquisaLogMXF::Filial)
        edtTxtPesquisa->clear();
    if (o == PesquisaLogMXF::PisCofins || o == PesquisaLogMXF::Icms)
        PesquisaLog(true);
    else if (!ckbTodosRegistros->isChecked())
        (porData ? static_cast<QWidget *>(dtpInicial) : edtTxtPesquisa)->setFocus();
}

void TfrmMXFAuditoriaImportacoes::PesquisaLog(bool comFiltro)
{
    FiltroLogMXF f;
    f.opcao = opcao();
    f.comFiltro = comFiltro;
    f.porSemelhanca = ckbPorSemelhanca->isChecked();
    f.texto = edtTxtPesquisa->text();
    f.de = dtpInicial->date();
    f.ate = dtpFinal->date();
    QVariantList p;
    QSqlQuery q = db_.exec(SelectLogMXF(db::currentCompany(), f, p), p);
    lista_.clear();
    while (q.next())
        lista_.append({q.value(1).toInt(), q.value(2).toInt(), q.value(5), q.value(3).toString(),
                       q.value(4).toDateTime()});
    dbGridMain->setRowCount(int(lista_.size()));
    for (int i = 0; i < lista_.size(); ++i) {
        const Cabecalho &c = lista_[i];
        const QStringList v{QString::number(c.filial), QString::number(c.id), c.usuario,
                            c.dataHora.toString(u"dd/MM/yyyy HH:mm:ss"_s),
                            DescricaoTipoLogMXF(c.tipo)};
        for (int col = 0; col < v.size(); ++col)
            dbGridMain->setItem(i, col, new QTableWidgetItem(v[col]));
    }
    if (!lista_.isEmpty())
        dbGridMain->setCurrentCell(0, 0);
    mostraCabecalho(lista_.isEmpty() ? -1 : 0);
}

void TfrmMXFAuditoriaImportacoes::mostraCabecalho(int linha)
{
    const Cabecalho c = linha >= 0 && linha < lista_.size() ? lista_[linha] : Cabecalho{};
    dblckFilial->setCurrentIndex(std::max(0, dblckFilial->findData(c.filial)));
    for (int pagina = 0; pagina < 2; ++pagina) {
        const QStringList v{c.id ? QString::number(c.id) : QString(), DescricaoTipoLogMXF(c.tipo),
                            c.usuario, c.dataHora.toString(u"dd/MM/yyyy HH:mm:ss"_s)};
        for (int i = 0; i < 4; ++i)
            camposCabecalho_.value(pagina * 4 + i)->setText(v[i]);
    }
    carregaItens(grdItensPISCOFINS, false, c.id);
    carregaItens(grdItensICMS, true, c.id);
}

void TfrmMXFAuditoriaImportacoes::carregaItens(QTableWidget *grade, bool icms, int id)
{
    grade->setRowCount(0);
    if (id == 0)
        return;
    QSqlQuery q = db_.exec(SelectItensLogMXF(icms), {db::currentCompany(), id});
    const QList<ColunaItem> &colunas = icms ? colunasIcms() : colunasPisCofins();
    const QSqlRecord rec = q.record();
    while (q.next()) {
        const int r = grade->rowCount();
        grade->insertRow(r);
        for (int c = 0; c < colunas.size(); ++c) {
            const QString campo = QLatin1String(colunas[c].campo);
            QString texto;
            if (campo == u"DESC_TIPO_MVA"_s) {
                texto = DescricaoTipoMvaMXF(q.value(db::requireColumn(rec, u"TIPO_MVA"_s)).toString());
            } else {
                const QVariant v = q.value(db::requireColumn(rec, campo));
                texto = taxa(colunas[c].campo) && !v.isNull() ? formatFloat(u"#,##0.00"_s, v.toDouble())
                                                             : v.toString();
            }
            auto *item = new QTableWidgetItem(texto);
            if (taxa(colunas[c].campo))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(r, c, item);
        }
    }
}

} // namespace tarvo::taxbooks
