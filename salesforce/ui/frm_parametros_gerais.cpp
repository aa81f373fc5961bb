#include "salesforce/ui/frm_parametros_gerais.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "salesforce/pdas_config.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const char *const kDias[7] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                              "Sexta-Feira",   "Sábado",      "Domingo"};

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

db::Database &conexao()
{
    return db::TRyApplicationContext::ADOConnection();
}

QLineEdit *hora(QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setMaxLength(5);
    e->setFixedWidth(70);
    return e;
}

} // namespace

TfrmParametrosGerais::TfrmParametrosGerais(QWidget *parent) : TfrmModeloFormPadrao(parent)
{
    setObjectName(u"frmParametrosGerais"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(u"UF_frmParametrosGerais"_s);
    auto *col = new QVBoxLayout(body());
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(montaPagina(zar, false), u"Parâmetros ZarErodud"_s);
    pgcPrincipal->addTab(montaPagina(rov, true), u"Parâmetros RovIduroziv"_s);
    col->addWidget(pgcPrincipal);
    auto *botoes = new QHBoxLayout;
    btnAlterar = new QPushButton(u"&Alterar"_s, body());
    btnSalvar = new QPushButton(u"&Salvar"_s, body());
    btnCancelar = new QPushButton(u"Ca&ncelar"_s, body());
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar})
        botoes->addWidget(b);
    botoes->addStretch();
    col->addLayout(botoes);
    connect(btnAlterar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actAlterarExecute(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actCancelarExecute(); }); });
    FormShow();
}

TfrmParametrosGerais::~TfrmParametrosGerais() = default;

QString TfrmParametrosGerais::Caption()
{
    return u":: Parâmetros Gerais ::"_s;
}

QWidget *TfrmParametrosGerais::montaPagina(Pagina &p, bool rovIduroziv)
{
    p.pagina = new QWidget(this);
    auto *grade = new QGridLayout(p.pagina);
    auto *dias = new QGroupBox(u"Dias de Monitoramento"_s, p.pagina);
    auto *horas = new QGroupBox(u"Intervalo de Monitoramento"_s, p.pagina);
    auto *gd = new QGridLayout(dias);
    auto *gh = new QGridLayout(horas);
    gd->addWidget(new QLabel(QString(), dias), 0, 0);
    gh->addWidget(new QLabel(u"Hora Inicial"_s, horas), 0, 0);
    gh->addWidget(new QLabel(u"Hora Final"_s, horas), 0, 1);
    for (int d = 0; d < 7; ++d) {
        p.dias[d] = new QCheckBox(QString::fromUtf8(kDias[d]), dias);
        p.inicio[d] = hora(horas);
        p.fim[d] = hora(horas);
        // A day and its hours on one line across the two groups.
        p.dias[d]->setFixedHeight(p.inicio[d]->sizeHint().height());
        gd->addWidget(p.dias[d], d + 1, 0);
        gh->addWidget(p.inicio[d], d + 1, 0);
        gh->addWidget(p.fim[d], d + 1, 1);
    }
    grade->addWidget(dias, 0, 0);
    grade->addWidget(horas, 0, 1);
    auto *mobile = new QGroupBox(u"PDA Mobile"_s, p.pagina);
    auto *gm = new QGridLayout(mobile);
    for (int i = 0; i < 3; ++i) {
        p.urls[i] = new QLineEdit(mobile);
        p.urls[i]->setMaxLength(180);
        p.urls[i]->setMinimumWidth(480);
        gm->addWidget(new QLabel(u"URL WebService %1"_s.arg(i + 1), mobile), i, 0);
        gm->addWidget(p.urls[i], i, 1);
    }
    p.idAutenticacao = new QLineEdit(mobile);
    p.idAutenticacao->setMaxLength(8);
    gm->addWidget(new QLabel(u"ID Autenticação"_s, mobile), 3, 0);
    gm->addWidget(p.idAutenticacao, 3, 1);
    grade->addWidget(mobile, 1, 0, 1, 2);
    auto *gerais = new QGroupBox(u"Gerais"_s, p.pagina);
    auto *gg = new QHBoxLayout(gerais);
    p.intervalo = new QSpinBox(gerais);
    p.intervalo->setRange(0, 9999);
    gg->addWidget(new QLabel(u"Intervalo de Captura do GPSTracker (Minutos)"_s, gerais));
    gg->addWidget(p.intervalo);
    gg->addStretch();
    grade->addWidget(gerais, 2, 0, 1, 2);
    p.pagina->setObjectName(rovIduroziv ? u"tbsRovIduroziv"_s : u"tbsZarErodud"_s);
    return p.pagina;
}

void TfrmParametrosGerais::FormShow()
{
    atual_ = LeParametrosGeraisGps(conexao(), usuarioAtual().companyCode);
    pgcPrincipal->setTabVisible(0, atual_.zarErodud.has_value());
    pgcPrincipal->setTabVisible(1, atual_.rovIduroziv.has_value());
    mostra(atual_);
    habilita(false);
}

void TfrmParametrosGerais::mostra(const ParametrosGeraisGps &g)
{
    const auto poe = [](Pagina &p, const ParametrosServicoGps &s) {
        for (int d = 0; d < 7; ++d) {
            p.dias[d]->setChecked(s.dias[d].marcado);
            p.inicio[d]->setText(s.dias[d].horaInicial);
            p.fim[d]->setText(s.dias[d].horaFinal);
        }
        p.urls[0]->setText(s.URL_WEBSERVICE1);
        p.urls[1]->setText(s.URL_WEBSERVICE2);
        p.urls[2]->setText(s.URL_WEBSERVICE3);
    };
    poe(zar, g.zarErodud.value_or(ParametrosServicoGps{}));
    poe(rov, g.rovIduroziv.value_or(ParametrosServicoGps{}));
    // The sales force's id shown is the handheld configuration's.
    zar.idAutenticacao->setText(g.ID_AUTENTICACAO_CLI);
    rov.idAutenticacao->setText(g.rovIduroziv ? g.rovIduroziv->ID_AUTENTICACAO_CLI : QString());
    zar.intervalo->setValue(g.INTERVALO_CAP_GPSTRACKER);
    rov.intervalo->setValue(g.INTERVALO_CAP_GPSTRACKER);
}

ParametrosGeraisGps TfrmParametrosGerais::lidos() const
{
    const auto le = [](const Pagina &p) {
        ParametrosServicoGps s;
        for (int d = 0; d < 7; ++d)
            s.dias[d] = {p.dias[d]->isChecked(), p.inicio[d]->text(), p.fim[d]->text()};
        s.URL_WEBSERVICE1 = p.urls[0]->text();
        s.URL_WEBSERVICE2 = p.urls[1]->text();
        s.URL_WEBSERVICE3 = p.urls[2]->text();
        s.ID_AUTENTICACAO_CLI = p.idAutenticacao->text();
        return s;
    };
    ParametrosGeraisGps g = atual_;
    if (g.zarErodud)
        g.zarErodud = le(zar);
    if (g.rovIduroziv)
        g.rovIduroziv = le(rov);
    g.ID_AUTENTICACAO_CLI = zar.idAutenticacao->text();
    // One interval, shown on both pages: the visible page's edit holds the latest value.
    g.INTERVALO_CAP_GPSTRACKER = (pgcPrincipal->currentIndex() == 1 ? rov : zar).intervalo->value();
    return g;
}

void TfrmParametrosGerais::habilita(bool edicao)
{
    editando_ = edicao;
    for (Pagina *p : {&zar, &rov})
        for (QWidget *w : p->pagina->findChildren<QWidget *>())
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) ||
                qobject_cast<QSpinBox *>(w))
                w->setEnabled(edicao);
    btnAlterar->setEnabled(!edicao && atual_.zarErodud.has_value());
    btnSalvar->setEnabled(edicao);
    btnCancelar->setEnabled(edicao);
    stbPainel0->setText(edicao ? u"Alterar"_s : QString());
}

void TfrmParametrosGerais::actAlterarExecute()
{
    if (editando_ || !atual_.zarErodud)
        return;
    const auto user = usuarioAtual();
    app::exigeDireitoRotina(conexao(), user.companyCode, user.userCode, SistemaAdmAfv(),
                            RotinaParametrosGerais(), app::Direito::Alterar);
    habilita(true);
}

void TfrmParametrosGerais::actSalvarExecute()
{
    if (!editando_)
        return;
    const ParametrosGeraisGps g = lidos();
    if (const auto f = ValidaHorariosGeo(g)) {
        Pagina &p = f->servico == ServicoGps::ZarErodud ? zar : rov;
        pgcPrincipal->setCurrentWidget(p.pagina);
        (f->campo == CampoHora::Inicial ? p.inicio : p.fim)[f->dia]->setFocus();
        MensagemSistema(f->mensagem, u"I"_s);
        return;
    }
    const auto user = usuarioAtual();
    GravaParametrosGeraisGps(conexao(), user.companyCode, user.userCode, g);
    FormShow();
    stbPainel0->setText(u"Gravado"_s);
}

void TfrmParametrosGerais::actCancelarExecute()
{
    if (!editando_)
        return;
    mostra(atual_);
    habilita(false);
    stbPainel0->setText(u"Cancelado"_s);
}

} // namespace tarvo::salesforce
