#include "receivables/ui/rptrel_debitos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/relatorios_debitos.h"
#include "receivables/ui/filtros_relatorio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

RelatorioReceber::RelatorioReceber(db::Database &db, const QString &objectName,
                                   const QString &caption, const QString &unit, QWidget *parent)
    : TfrmTempRel(parent), db_(db), unit_(unit)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
}

void RelatorioReceber::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(unit_);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

// --- Debtors' ABC curve.

TfrmCurvaABCDevedores::TfrmCurvaABCDevedores(QWidget *parent)
    : TfrmCurvaABCDevedores(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCurvaABCDevedores::TfrmCurvaABCDevedores(db::Database &db, QWidget *parent)
    : RelatorioReceber(db, u"frmCurvaABCDevedores"_s, Caption(), u"UR_rptrelCurvaABCDevedores"_s,
                       parent)
{
    auto *form = new QFormLayout(body());
    cmbFilial = new QComboBox(body());
    cmbFilial->setObjectName(u"cmbFilial"_s);
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    wwdtpIni = CriaEditData(body(), u"wwdtpIni"_s);
    form->addRow(u"Filial"_s, cmbFilial);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Data Base"_s, wwdtpIni);
}

QString TfrmCurvaABCDevedores::Caption()
{
    return u":: Curva ABC dos Devedores ::"_s;
}

void TfrmCurvaABCDevedores::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cmbFilial);
    PreencheComboVendedores(db_, scope, true, cbbVendedor);
    for (QComboBox *c : {cmbFilial, cbbVendedor})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    wwdtpIni->setDate(db::DataServidor(db_).date());
}

bool TfrmCurvaABCDevedores::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    ui::guarded([&] {
        const db::RowSet rows =
            SP_ERP_CONS_CURVAABCMAIORESDEVEDORES(db_, db::currentCompany(), wwdtpIni->date(),
                                                 CodigoDoItem(*cbbVendedor).toInt(),
                                                 CodigoDoItem(*cmbFilial).toInt());
        CabecalhoCurvaABC cab{NomeEmpresaAtual(), cmbFilial->currentText(),
                              cbbVendedor->currentText(),
                              wwdtpIni->date().toString(u"dd/MM/yy"_s),
                              db::DataHoraServidor(db_)};
        report::ShowPreview(ImprimeCurvaABCDevedores(rows, cab), Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

// --- Open loads and routes.

TfrmrptrelRomEmAberto::TfrmrptrelRomEmAberto(QWidget *parent)
    : TfrmrptrelRomEmAberto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptrelRomEmAberto::TfrmrptrelRomEmAberto(db::Database &db, QWidget *parent)
    : RelatorioReceber(db, u"frmrptrelRomEmAberto"_s, Caption(), u"UR_rptrelRomEmAberto"_s,
                       parent)
{
    auto *form = new QFormLayout(body());
    auto *tipo = new QGroupBox(u"Tipo do Romaneio"_s, body());
    tipo->setObjectName(u"grpTipoRomaneio"_s);
    auto *tl = new QHBoxLayout(tipo);
    rdbCarga = new QRadioButton(u"Carga"_s, tipo);
    rdbCarga->setObjectName(u"rdbCarga"_s);
    rdbCobranca = new QRadioButton(u"Cobrança"_s, tipo);
    rdbCobranca->setObjectName(u"rdbCobranca"_s);
    rdbAmbos = new QRadioButton(u"Ambos"_s, tipo);
    rdbAmbos->setObjectName(u"rdbAmbos"_s);
    rdbAmbos->setChecked(true);
    for (QRadioButton *r : {rdbCarga, rdbCobranca, rdbAmbos})
        tl->addWidget(r);
    wwdtpIni = CriaEditData(body(), u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(body(), u"wwdtpFim"_s);
    form->addRow(tipo);
    form->addRow(u"Data Inicial"_s, wwdtpIni);
    form->addRow(u"Data Final"_s, wwdtpFim);
}

QString TfrmrptrelRomEmAberto::Caption()
{
    return u":: Romaneios em Aberto ::"_s;
}

void TfrmrptrelRomEmAberto::FormShow()
{
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

bool TfrmrptrelRomEmAberto::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (wwdtpFim->date() < wwdtpIni->date()) {
        stbPainel0->setText(u"Impressão Concluída!"_s);
        MensagemSistema(u"A data inicial é maior que a final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    bool printed = false;
    ui::guarded([&] {
        const TipoRomaneio tipo = rdbCarga->isChecked()      ? TipoRomaneio::Carga
                                  : rdbCobranca->isChecked() ? TipoRomaneio::Cobranca
                                                             : TipoRomaneio::Ambos;
        const db::RowSet rows =
            SP_ERP_CONS_ROM_EM_ABERTO(db_, db::currentCompany(), wwdtpIni->date(), wwdtpFim->date(),
                                      static_cast<int>(tipo));
        CabecalhoRomEmAberto cab{NomeEmpresaAtual(), wwdtpIni->date().toString(u"dd/MM/yy"_s),
                                 wwdtpFim->date().toString(u"dd/MM/yy"_s), tipo,
                                 db::DataHoraServidor(db_)};
        report::ShowPreview(ImprimeRomEmAberto(rows, cab), Caption(), this);
        printed = true;
    });
    stbPainel0->setText(u"Impressão Concluída!"_s);
    return printed;
}

// --- Titles by payment.

TrptrelTitPorPagto::TrptrelTitPorPagto(QWidget *parent)
    : TrptrelTitPorPagto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TrptrelTitPorPagto::TrptrelTitPorPagto(db::Database &db, QWidget *parent)
    : RelatorioReceber(db, u"rptrelTitPorPagto"_s, Caption(), u"UR_rptrelTitPorPagto"_s, parent)
{
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cxckhbxVendedor = new TRyCheckCombo(body());
    cxckhbxVendedor->setObjectName(u"cxckhbxVendedor"_s);
    cbbTipoDoc = new QComboBox(body());
    cbbTipoDoc->setObjectName(u"cbbTipoDoc"_s);
    wwrdgTipoImp = CriaGrupoEscolhas(body(), u"wwrdgTipoImp"_s, u"Tipo de Impressão"_s,
                                     {u"Analítico"_s, u"Sintético"_s});
    wwrdgBoleto = CriaGrupoEscolhas(body(), u"wwrdgBoleto"_s, u"Títulos com boletos"_s,
                                    {u"Ambos"_s, u"Sim"_s, u"Não"_s});
    wwdtpIni = CriaEditData(body(), u"wwdtpIni"_s);
    wwdtpFim = CriaEditData(body(), u"wwdtpFim"_s);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cxckhbxVendedor);
    form->addRow(u"Tipo de Documento"_s, cbbTipoDoc);
    form->addRow(wwrdgTipoImp);
    form->addRow(wwrdgBoleto);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdtpIni);
    periodo->addWidget(wwdtpFim);
    form->addRow(u"Período (De / Até)"_s, periodo);
    ui::registraInstanciaUnica(u"TrptrelTitPorPagto"_s, this);
}

TrptrelTitPorPagto::~TrptrelTitPorPagto()
{
    ui::retiraInstanciaUnica(u"TrptrelTitPorPagto"_s, this);
}

QString TrptrelTitPorPagto::Caption()
{
    return u":: Títulos por Pagamento :: "_s;
}

void TrptrelTitPorPagto::FormShow()
{
    const app::LookupScope scope = EscopoUsuario(db_);
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cxckhbxVendedor);
    PreencheComboTiposDocumento(db_, scope, true, cbbTipoDoc);
    for (QComboBox *c : {cbbFilial, cbbTipoDoc})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    if (cxckhbxVendedor->itemCount() > 0)
        cxckhbxVendedor->setChecked(0, true);
    const QDate hoje = db::DataServidor(db_).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

bool TrptrelTitPorPagto::ValidaFiltros()
{
    if (cxckhbxVendedor->checkedData().isEmpty()) {
        MensagemSistema(u"Por favor, informe ao menos um vendedor."_s, u"I"_s);
        cxckhbxVendedor->setFocus();
        return false;
    }
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    return true;
}

bool TrptrelTitPorPagto::actImprimirExecute()
{
    if (!ValidaFiltros() || !TfrmTempRel::actImprimirExecute())
        return false;
    bool printed = false;
    ui::guarded([&] {
        const bool sintetico = EscolhaMarcada(*wwrdgTipoImp) == 1;
        const PRC_ERP_CONSTITPAGTO_ANALITICO_Args params{
            .PCOD_EMP = db::currentCompany(),
            .PCOD_DIV = CodigoDoItem(*cbbFilial).toInt(),
            .PVENDEDOR = ListaCodigosMarcados(*cxckhbxVendedor),
            .PDATA_INI = wwdtpIni->date(),
            .PDATA_FIM = wwdtpFim->date(),
            .PTIPODOCTO = CodigoDoItem(*cbbTipoDoc),
            // "Ambos", "Sim", "Não" → 0 both, 1 with a boleto, 2 without.
            .PBOL = qMax(EscolhaMarcada(*wwrdgBoleto), 0),
            .PHAB_VIS_SUP = EscopoUsuario(db_).habVisSuper,
            .PCOD_USER = UsuarioAtual()};
        const db::RowSet rows = sintetico ? PRC_ERP_CONSTITPAGTO_SINTETICO(db_, params)
                                          : PRC_ERP_CONSTITPAGTO_ANALITICO(db_, params);
        CabecalhoTitPorPagto cab{NomeEmpresaAtual(),
                                 cbbFilial->currentText(),
                                 cxckhbxVendedor->text(),
                                 cbbTipoDoc->currentText(),
                                 wwdtpIni->date().toString(u"dd/MM/yy"_s),
                                 wwdtpFim->date().toString(u"dd/MM/yy"_s),
                                 sintetico,
                                 db::DataHoraServidor(db_)};
        report::ShowPreview(ImprimeTitPorPagto(rows, cab), Caption(), this);
        printed = true;
    });
    stbPainel0->clear();
    return printed;
}

} // namespace tarvo::receivables
