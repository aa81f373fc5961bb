#include "purchasing/ui/frm_analise_abc_compras.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "purchasing/analise_abc_compras.h"
#include "purchasing/ui/frm_sug_nec_compra.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

const char *const kLetras[] = {"A", "B", "C"};

QDateEdit *editorData(QWidget *parent, const char *nome)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    return edit;
}

} // namespace

TfrmAnaliseABC_Compras::TfrmAnaliseABC_Compras(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmAnaliseABC_Compras"_s);
    setWindowTitle(Caption());
    actPesquisar->setText(u"Pesquisar"_s);
    actPesquisar->setVisible(true);
    actNovo->setText(u"Sugestão de Compras"_s);
    actNovo->setVisible(true);
    for (QAction *a : {actAlterar, actSalvar, actCancelar, actExcluir, actGrid, actLocalizar})
        a->setVisible(false);
    disconnect(actPesquisar, nullptr, this, nullptr);
    disconnect(actNovo, nullptr, this, nullptr);
    connect(actPesquisar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actPesquisarExecute(); }); });
    connect(actNovo, &QAction::triggered, this,
            [this] { ui::guarded([this] { actNovoExecute(); }); });

    auto *layout = new QVBoxLayout(body());
    auto *filtros = new QHBoxLayout;
    layout->addLayout(filtros);
    auto *filial = new QGroupBox(u"Filial"_s, body());
    auto *lf = new QHBoxLayout(filial);
    cbbFilial = new QComboBox(filial);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumContentsLength(25);
    lf->addWidget(cbbFilial);
    filtros->addWidget(filial);
    auto *periodo = new QGroupBox(u"Período para Média de Venda"_s, body());
    auto *lp = new QGridLayout(periodo);
    wwdtpIni = editorData(periodo, "wwdtpIni");
    wwdtpFim = editorData(periodo, "wwdtpFim");
    lp->addWidget(new QLabel(u"Data Inicial"_s, periodo), 0, 0);
    lp->addWidget(wwdtpIni, 1, 0);
    lp->addWidget(new QLabel(u"Data Final"_s, periodo), 0, 1);
    lp->addWidget(wwdtpFim, 1, 1);
    filtros->addWidget(periodo);
    auto *repres = new QGroupBox(u"Representatividade de Procura"_s, body());
    auto *lr = new QVBoxLayout(repres);
    for (const QString &t : {u"Grupo A - 80%"_s, u"Grupo B - 15%"_s, u"Grupo C -  5%"_s})
        lr->addWidget(new QLabel(t, repres));
    filtros->addWidget(repres);
    filtros->addStretch(1);

    pgcGrupos = new QTabWidget(body());
    pgcGrupos->setObjectName(u"pgcGrupos"_s);
    for (int g = 0; g < 3; ++g) {
        auto *grade = new QTableWidget(0, 4, pgcGrupos);
        grade->setObjectName(u"grdGrupo"_s + QLatin1String(kLetras[g]));
        grade->setHorizontalHeaderLabels(
            {u"Código"_s, u"Produto"_s, u"Faturamento Médio (R$)"_s, u"Grupo"_s});
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        grdGrupo[g] = grade;
        pgcGrupos->addTab(grade, u"Grupo "_s + QLatin1String(kLetras[g]));
    }
    layout->addWidget(pgcGrupos, 1);
}

QString TfrmAnaliseABC_Compras::Caption()
{
    return u":: Definição ABC - Compras ::"_s;
}

void TfrmAnaliseABC_Compras::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmAnaliseABC_Compras::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), false,
                         cbbFilial);
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni->setDate(hoje.addDays(-30));
    wwdtpFim->setDate(hoje);
    pgcGrupos->setCurrentIndex(0);
}

void TfrmAnaliseABC_Compras::mostraLista(int grupo)
{
    QTableWidget *grade = grdGrupo[grupo];
    const db::RowSet &rows = listas_[grupo];
    grade->setRowCount(int(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString textos[] = {
            rows.value(i, u"COD_PROD"_s).toString().trimmed(),
            rows.value(i, u"DESCRICAO"_s).toString().trimmed(),
            formatFloat(u"#,##0.00"_s, rows.value(i, u"FATURAMENTO_MEDIO"_s).toDouble()),
            rows.value(i, u"GRUPO_ABC"_s).toString().trimmed()};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(int(i), c, item);
        }
    }
}

bool TfrmAnaliseABC_Compras::actPesquisarExecute()
{
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"A data inicial é maior que a data final!"_s, u"I"_s);
        wwdtpIni->setFocus();
        return false;
    }
    for (int g = 0; g < 3; ++g) {
        listas_[g] = db::RowSet();
        mostraLista(g);
    }
    const int empresa = db::currentCompany();
    const int filial = cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    try {
        PRC_ERP_PROCESSA_GRUPO_ABC(db_, empresa, filial, wwdtpIni->date(), wwdtpFim->date());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro no processamento da Análise ABC. Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
        return false;
    }
    for (int g = 0; g < 3; ++g) {
        try {
            listas_[g] = ProdutosGrupoABC(db_, empresa, filial, QLatin1String(kLetras[g]));
        } catch (const std::exception &e) {
            MensagemSistema(u"ERRO ao consultar produtos de Classificação "_s +
                                QLatin1String(kLetras[g]) + u"!\nMsg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
            return false;
        }
        mostraLista(g);
    }
    return true;
}

TfrmSugNecCompra *TfrmAnaliseABC_Compras::actNovoExecute()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    app::GravaAuditoriaRotina(db_, usuario.name, u"Análise ABC - Compras"_s);
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    auto *sugestao =
        qobject_cast<TfrmSugNecCompra *>(ui::windowOpener().open(u"TfrmSugNecCompra"_s, modo));
    if (sugestao) {
        sugestao->cbbFilial->setCurrentIndex(cbbFilial->currentIndex());
        sugestao->dtpIni->setDate(wwdtpIni->date());
        sugestao->dtpFim->setDate(wwdtpFim->date());
        sugestao->chkAgrupado->setChecked(true);
        if (QAbstractButton *todos = sugestao->rdgEstoqueMinimo->button(2))
            todos->setChecked(true);
    }
    close();
    return sugestao;
}

} // namespace tarvo::purchasing
