#include "pricing/ui/frm_hist_alt_prc.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::pricing {

namespace {

using namespace Qt::StringLiterals;

QToolButton *histBotaoLimpa(QWidget *parent, const QString &nome)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(u"X"_s);
    b->setToolTip(u"Limpar seleção"_s);
    return b;
}

QDateTimeEdit *histCampoData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateTimeEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

QButtonGroup *histRadios(QGroupBox *box, const QStringList &captions, QGridLayout *grade, int colunas)
{
    auto *g = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions.at(i), box);
        g->addButton(r, i);
        grade->addWidget(r, i / colunas, i % colunas);
    }
    g->button(0)->setChecked(true);
    return g;
}

// The active price lists as "code-description", by code, after "TODAS".
void histPreencheListas(db::Database &db, int empresa, TRyCheckCombo *combo)
{
    combo->clearItems();
    combo->addCheckItem(u"TODAS"_s, QString());
    QSqlQuery q = db.exec(u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? "
                          "AND ATIVO = 'S' ORDER BY COD_LSTPRC"_s,
                          {empresa});
    while (q.next()) {
        const QString codigo = q.value(0).toString().trimmed();
        combo->addCheckItem(codigo + u"-"_s + q.value(1).toString().trimmed(), codigo);
    }
}

} // namespace

TfrmHistAltPrc::TfrmHistAltPrc() : TfrmHistAltPrc(db::TRyApplicationContext::ADOConnection()) {}

TfrmHistAltPrc::TfrmHistAltPrc(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmHistAltPrc"_s);
    setWindowTitle(Caption());
    ui::registraInstanciaUnica(u"TfrmHistAltPrc"_s, this);

    actImprimir = new QAction(u"Imprimir"_s, this);
    actImprimir->setObjectName(u"actImprimir"_s);
    tlbButton->addAction(actImprimir);
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *grade = new QGridLayout(filtros);
    const struct {
        TRyCheckCombo **combo;
        QToolButton **botao;
        const char *nomeCombo;
        const char *nomeBotao;
        QString titulo;
    } linhas[] = {
        {&cxchkbxFabricante, &cxbtnLimpaCbbFabric, "cxchkbxFabricante", "cxbtnLimpaCbbFabric",
         u"Fabricante"_s},
        {&cxchkbxClasse, &cxbtnLimpaCbbClasse, "cxchkbxClasse", "cxbtnLimpaCbbClasse",
         u"Classe"_s},
        {&cxchkbxSetorEstoque, &cxbtnLimpaCbbSetEst, "cxchkbxSetorEstoque",
         "cxbtnLimpaCbbSetEst", u"Setor de Estoque"_s},
        {&cxchkbxSetorBalanca, &cxbtnLimpaCbbSetBlc, "cxchkbxSetorBalanca",
         "cxbtnLimpaCbbSetBlc", u"Setor de Balança"_s},
        {&cxchkbxLstPrcs, &cxbtnLimpaCbbLstPrc, "cxchkbxLstPrcs", "cxbtnLimpaCbbLstPrc",
         u"Lista de Preços"_s},
    };
    int linha = 0;
    for (const auto &l : linhas) {
        *l.combo = new TRyCheckCombo(filtros);
        (*l.combo)->setObjectName(QString::fromLatin1(l.nomeCombo));
        (*l.combo)->setDelimiter(u","_s);
        (*l.combo)->setMinimumWidth(420);
        *l.botao = histBotaoLimpa(filtros, QString::fromLatin1(l.nomeBotao));
        grade->addWidget(new QLabel(l.titulo, filtros), linha, 0);
        grade->addWidget(*l.combo, linha, 1);
        grade->addWidget(*l.botao, linha, 2);
        TRyCheckCombo *c = *l.combo;
        connect(*l.botao, &QToolButton::clicked, this, [c] { LimpaSelecao(c); });
        ++linha;
    }
    cmbFilial = new QComboBox(filtros);
    cmbFilial->setObjectName(u"cmbFilial"_s);
    grade->addWidget(new QLabel(u"Filial"_s, filtros), linha, 0);
    grade->addWidget(cmbFilial, linha++, 1);
    auto *periodo = new QHBoxLayout;
    wwdtpDtIni = histCampoData(filtros, u"wwdtpDtIni"_s);
    wwdtpDtFim = histCampoData(filtros, u"wwdtpDtFim"_s);
    periodo->addWidget(wwdtpDtIni);
    periodo->addWidget(new QLabel(u"até"_s, filtros));
    periodo->addWidget(wwdtpDtFim);
    periodo->addStretch();
    grade->addWidget(new QLabel(u"Período"_s, filtros), linha, 0);
    grade->addLayout(periodo, linha++, 1);
    layout->addWidget(filtros);

    auto *opcoes = new QHBoxLayout;
    grbAgrupamento = new QGroupBox(u"Agrupamento"_s, body());
    grbAgrupamento->setObjectName(u"wwrdgAgrupamento"_s);
    wwrdgAgrupamento = histRadios(grbAgrupamento,
                              {u"Produto"_s, u"Lista de Preços"_s, u"Fabricante"_s, u"Classe"_s,
                               u"Setor Estoque"_s, u"Setor Balança"_s},
                              new QGridLayout(grbAgrupamento), 3);
    auto *tipo = new QGroupBox(u"Tipo Relatório"_s, body());
    tipo->setObjectName(u"wwrdgTipoRel"_s);
    wwrdgTipoRel = histRadios(tipo, {u"Relatório"_s, u"Etiquetas"_s}, new QGridLayout(tipo), 1);
    connect(wwrdgTipoRel, &QButtonGroup::idClicked, this, [this] { wwrdgTipoRelClick(); });
    opcoes->addWidget(grbAgrupamento, 3);
    opcoes->addWidget(tipo, 1);
    layout->addLayout(opcoes);
    layout->addStretch();
    resize(760, 420);
}

TfrmHistAltPrc::~TfrmHistAltPrc()
{
    ui::retiraInstanciaUnica(u"TfrmHistAltPrc"_s, this);
}

QString TfrmHistAltPrc::Caption()
{
    return u":: Consulta de Alteração de Preços ::"_s;
}

void TfrmHistAltPrc::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmHistAltPrc::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const int empresa = db::currentCompany();
    const app::LookupScope scope = app::lookupScope(db_, empresa, usuario.userCode);
    PreencheCheckComboFabricantes(db_, scope, u"A"_s, true, true, cxchkbxFabricante);
    PreencheCheckComboClasses(db_, scope, u"A"_s, true, true, cxchkbxClasse);
    PreencheCheckComboSetoresEstoque(db_, scope, u"A"_s, true, true, cxchkbxSetorEstoque);
    PreencheCheckComboLocaisEstoque(db_, scope, u"A"_s, true, true, cxchkbxSetorBalanca);
    histPreencheListas(db_, empresa, cxchkbxLstPrcs);
    for (TRyCheckCombo *c : {cxchkbxFabricante, cxchkbxClasse, cxchkbxSetorEstoque,
                             cxchkbxSetorBalanca, cxchkbxLstPrcs})
        LimpaSelecao(c);
    PreencheComboFiliais(db_, scope, false, cmbFilial);
    if (cmbFilial->count() > 0)
        cmbFilial->setCurrentIndex(0);
    const QDateTime agora = db_.serverDateTime();
    wwdtpDtIni->setDateTime(agora);
    wwdtpDtFim->setDateTime(agora);
    wwrdgTipoRel->button(0)->setChecked(true);
    wwrdgTipoRelClick();
}

void TfrmHistAltPrc::wwrdgTipoRelClick()
{
    const bool etiquetas = wwrdgTipoRel->checkedId() == 1;
    cmbFilial->setEnabled(etiquetas);
    grbAgrupamento->setEnabled(!etiquetas);
}

void TfrmHistAltPrc::LimpaSelecao(TRyCheckCombo *combo)
{
    combo->unselectAll();
    if (combo->itemCount() > 0)
        combo->setChecked(0, true);
}

FiltrosHistAltPrc TfrmHistAltPrc::Filtros() const
{
    FiltrosHistAltPrc f;
    f.fabricantes = cxchkbxFabricante->text();
    f.classes = cxchkbxClasse->text();
    f.setoresEstoque = cxchkbxSetorEstoque->text();
    f.setoresBalanca = cxchkbxSetorBalanca->text();
    f.listas = cxchkbxLstPrcs->text();
    f.inicio = wwdtpDtIni->dateTime();
    f.fim = wwdtpDtFim->dateTime();
    f.agrupamento = std::max(0, wwrdgAgrupamento->checkedId());
    f.etiquetas = wwrdgTipoRel->checkedId() == 1;
    f.filial = cmbFilial->currentData().toInt();
    f.periodoTexto = wwdtpDtIni->text() + u" até "_s + wwdtpDtFim->text();
    return f;
}

TRyCheckCombo *TfrmHistAltPrc::combo(ComboHistAltPrc which) const
{
    switch (which) {
    case ComboHistAltPrc::Fabricante:
        return cxchkbxFabricante;
    case ComboHistAltPrc::Classe:
        return cxchkbxClasse;
    case ComboHistAltPrc::SetorEstoque:
        return cxchkbxSetorEstoque;
    case ComboHistAltPrc::SetorBalanca:
        return cxchkbxSetorBalanca;
    case ComboHistAltPrc::ListaPrecos:
        break;
    }
    return cxchkbxLstPrcs;
}

QList<report::Document> TfrmHistAltPrc::actImprimirExecute(bool preview)
{
    const FiltrosHistAltPrc f = Filtros();
    const ChecagemHistAltPrc checagem = ValidaFiltros(f);
    if (!checagem.mensagem.isEmpty()) {
        MensagemSistema(checagem.mensagem, u"I"_s);
        combo(checagem.combo)->setFocus();
        return {};
    }
    if (PedeConfirmacaoTodasListas(f) && !ConfirmacaoSistema(PerguntaTodasListas(), u"N"_s))
        return {};
    const ImpressaoHistAltPrc out =
        ImprimeHistAltPrc(db_, db::currentCompany(), {db_.serverDateTime(), f});
    if (!out.mensagem.isEmpty()) {
        MensagemSistema(out.mensagem, out.tipo);
        if (out.focoDataInicial)
            wwdtpDtIni->setFocus();
        return {};
    }
    if (preview) {
        for (const report::Document &d : out.documentos)
            report::ShowPreview(d, windowTitle(), this);
    }
    return out.documentos;
}

} // namespace tarvo::pricing
