#include "pricing/ui/frm_lista_preco_vi.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/listas_impressas.h"
#include "pricing/ui/frm_rel_lst_preco.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::pricing {

TfrmListaPrecoVI::TfrmListaPrecoVI(db::Database &db, QWidget *parent) : TfrmTempRel(parent), db_(db)
{
    setObjectName(QStringLiteral("frmListaPrecoVI"));
    setWindowTitle(QStringLiteral(":: Lista de Preços VI ::"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    painel =
        new PainelListasPreco(db, true,
                              {QStringLiteral("Alfabetica"), QStringLiteral("Classes"),
                               QStringLiteral("Setores Balança"), QStringLiteral("Fabricante")},
                              body());
    ckbImprimeFabricante = new QCheckBox(QStringLiteral("Imprime Fabricante"), painel->grbOpcoes);
    ckbImprimeFabricante->setObjectName(QStringLiteral("ckbImprimeFabricante"));
    (new QVBoxLayout(painel->grbOpcoes))->addWidget(ckbImprimeFabricante);
    painel->grbOpcoes->show();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(painel);
    ui::registraInstanciaUnica(QStringLiteral("TfrmListaPrecoVI"), this);
}

TfrmListaPrecoVI::~TfrmListaPrecoVI() = default;

TfrmListaPrecoVI *TfrmListaPrecoVI::instance()
{
    return ui::instanciaUnica<TfrmListaPrecoVI>(QStringLiteral("TfrmListaPrecoVI"));
}

void TfrmListaPrecoVI::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // The class name the template shows there, whole.
    stbPainel1->setMinimumWidth(stbPainel1->fontMetrics().horizontalAdvance(stbPainel1->text()) +
                                12);
    if (mostrada_ || event->spontaneous())
        return;
    mostrada_ = true;
    ui::guarded([this] { painel->Preenche(); });
}

bool TfrmListaPrecoVI::actImprimirExecute()
{
    const QStringList listas = painel->ListasMarcadas();
    if (listas.isEmpty() || listas.size() > 4) {
        MensagemSistema(
            QStringLiteral("Devem ser selecionadas de 1 à 4 listas de preços para impressão!"),
            QStringLiteral("I"));
        return false;
    }
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool impresso = false;
    // A failing routine or report reaches the application's error display after the clean-up.
    ui::guarded([&] {
        struct Limpeza {
            TfrmListaPrecoVI *w;
            Limpeza(TfrmListaPrecoVI *janela) : w(janela)
            {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            }
            ~Limpeza()
            {
                QGuiApplication::restoreOverrideCursor();
                w->stbPainel0->clear();
                w->repaint();
            }
        } limpeza(this);
        const QString itens = painel->Itens();
        const auto sn = [](bool on) { return on ? QStringLiteral("S") : QStringLiteral("N"); };
        SP_ERP_LISTAPRECO6_Args args{.EMPRESA = db::currentCompany(),
                                     .TIPO = painel->Ordem(),
                                     .SALDOPOSITIVO = sn(painel->ckbSaldoPositivo->isChecked()),
                                     .IMPFABRICANTE = sn(ckbImprimeFabricante->isChecked()),
                                     .ITENS = itens,
                                     .PCOD_DIV = painel->Filial()};
        QString *const codigos[] = {&args.LISTAPRECO1, &args.LISTAPRECO2, &args.LISTAPRECO3,
                                    &args.LISTAPRECO4};
        for (qsizetype i = 0; i < listas.size() && i < 4; ++i)
            *codigos[i] = listas[i].section(QLatin1Char('-'), 0, 0).trimmed();
        const db::RowSet linhas = SP_ERP_LISTAPRECO6(db_, args);
        CabecalhoListaPreco cab;
        painel->PreencheCabecalho(cab);
        report::ShowPreview(RelatorioListaPrecoVI(linhas, cab, painel->OrdemTexto()), windowTitle(),
                            this);
        impresso = true;
    });
    return impresso;
}

} // namespace tarvo::pricing
