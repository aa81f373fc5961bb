#include "invoicing/ui/frm_gnre_st.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/app_home.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/ui/grade_pedidos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

TfrmGNRE_ST::TfrmGNRE_ST(db::Database &db, int company, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), company_(company)
{
    setObjectName(u"frmGNRE_ST"_s);
    setWindowTitle(u":: GNRE ST ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    actFuncionalidade = new QAction(u"Funcionalidade"_s, this);
    actFuncionalidade->setObjectName(u"actFuncionalidade"_s);
    actFuncionalidade->setShortcut(QKeySequence(u"Ctrl+I"_s));
    tlbButton->insertAction(tlbButton->actions().value(0), actFuncionalidade);
    connect(actFuncionalidade, &QAction::triggered, this,
            [this] { ui::guarded([this] { actFuncionalidadeExecute(); }); });

    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckUF = new QComboBox(body());
    dblckUF->setObjectName(u"dblckUF"_s);
    mskEmissao = new QDateEdit(QDate::currentDate(), body());
    mskEmissao->setObjectName(u"mskEmissao"_s);
    mskEmissao->setDisplayFormat(u"dd/MM/yyyy"_s);
    mskEmissao->setCalendarPopup(true);
    chkSConv = new QCheckBox(u"S/Convênio"_s, body());
    chkSConv->setObjectName(u"chkSConv"_s);
    auto *wwrdgTipo = new QGroupBox(u"Tipo Arquivo GNRE"_s, body());
    wwrdgTipo->setObjectName(u"wwrdgTipo"_s);
    rdbXml = new QRadioButton(u"XML(Online)"_s, wwrdgTipo);
    rdbXml->setObjectName(u"rdbXml"_s);
    rdbXml->setChecked(true);
    rdbTexto = new QRadioButton(u"Arq.Texto(Offline)"_s, wwrdgTipo);
    rdbTexto->setObjectName(u"rdbTexto"_s);
    auto *tipos = new QHBoxLayout(wwrdgTipo);
    tipos->addWidget(rdbXml);
    tipos->addWidget(rdbTexto);
    btnPesquisar = new QPushButton(u"&Pesquisar"_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnGerar = new QPushButton(u"&Gerar GNRE"_s, body());
    btnGerar->setObjectName(u"btnGerar"_s);
    dbgrdGnre = new QTableWidget(0, 5, body());
    dbgrdGnre->setObjectName(u"dbgrdGnre"_s);
    ui::applyGridDefaults(dbgrdGnre);
    dbgrdGnre->setHorizontalHeaderLabels({u"NF"_s, u"Valor ICMS ST."_s, u"Cliente/Fornecedor"_s,
                                          u"Dt.Geração GNRE"_s, u"Situação"_s});
    dbgrdGnre->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdGnre->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdGnre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    edtTotal = new QLineEdit(body());
    edtTotal->setObjectName(u"edtTotal"_s);
    edtTotal->setReadOnly(true);
    edtTotal->setAlignment(Qt::AlignRight);

    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(u"Filial"_s, body()), 0, 0);
    filtros->addWidget(dblckFilial, 0, 1, 1, 3);
    filtros->addWidget(new QLabel(u"UF"_s, body()), 1, 0);
    filtros->addWidget(dblckUF, 1, 1);
    filtros->addWidget(new QLabel(u"Dt. Saída"_s, body()), 1, 2);
    filtros->addWidget(mskEmissao, 1, 3);
    filtros->addWidget(chkSConv, 2, 1);
    filtros->addWidget(wwrdgTipo, 2, 2, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnPesquisar);
    botoes->addWidget(btnGerar);
    botoes->addStretch();
    botoes->addWidget(new QLabel(u"Total Selecionado"_s, body()));
    botoes->addWidget(edtTotal);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(filtros);
    layout->addLayout(botoes);
    layout->addWidget(dbgrdGnre, 1);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });

    const app::LookupScope scope = app::lookupScope(db_, company_, usuarioAtual().userCode);
    PreencheComboFiliais(db_, scope, false, dblckFilial);
    dblckFilial->setCurrentIndex(-1);
    QSqlQuery q = db_.exec(u"SELECT SIGLA FROM T_ESTADOS ORDER BY SIGLA"_s);
    while (q.next())
        dblckUF->addItem(q.value(0).toString());
    dblckUF->setCurrentIndex(-1);
}

void TfrmGNRE_ST::actFuncionalidadeExecute()
{
    const QString branco(38, u' ');
    MensagemSistema(QStringList{u"Geração do Arquivo - GNRE"_s, branco, u"1-XML(Online)"_s,
                                u"Obrigatoriedade da entrega nesse formato a partir de 01/11/2012."_s,
                                u"Consiste em arquivo texto, estruturado no formato XML, o qual pode"_s,
                                u"conter em cada arquivo um máximo de 50 guias. Portanto se a geração ultrapassar "_s,
                                u"essa requisição, o sistema solicitará que seja indicado novo caminho e "_s,
                                u"nome para o próximo arquivo."_s, branco, u"2-Arq.Texto(OffLine)"_s,
                                branco, u"Modalidade de entrega disponível até 31/10/2012"_s}
                        .join(u'\r'),
                    u"I"_s);
}

bool TfrmGNRE_ST::pesquisa()
{
    if (dblckFilial->currentIndex() < 0) {
        MensagemSistema(u"Informe a Filial para pesquisa!"_s, u"I"_s);
        dblckFilial->setFocus();
        return false;
    }
    if (dblckUF->currentIndex() < 0) {
        MensagemSistema(u"Informe a UF para a pesquisa!"_s, u"I"_s);
        dblckUF->setFocus();
        return false;
    }
    if (!mskEmissao->date().isValid()) {
        MensagemSistema(u"Informe a data base para pesquisa!"_s, u"I"_s);
        mskEmissao->setFocus();
        return false;
    }
    const int filial = dblckFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    semConvenioPesquisado_ = chkSConv->isChecked();
    guias_ = PesquisaGnreSt(db_, company_, filial, dblckUF->currentText(), mskEmissao->date(),
                            semConvenioPesquisado_);
    mostraLista();
    return true;
}

void TfrmGNRE_ST::mostraLista()
{
    // The produced marks and dates are read again: the list shows what the database holds.
    QHash<int, QDateTime> geradas;
    for (const GuiaGnre &g : std::as_const(guias_)) {
        QSqlQuery q = db_.exec(u"SELECT GNRE_ST, DATA_GERACAO_GNRE_ST FROM NF_LANC WHERE "_s +
                                   CondicaoNotaPorChave(db_),
                               {g.codEmp, g.codDiv, g.codLanc});
        if (q.next() && q.value(0).toString().trimmed() == u"1")
            geradas.insert(g.codLanc, db::toDateTime(q.value(1)));
    }
    dbgrdGnre->setRowCount(0);
    for (GuiaGnre &g : guias_) {
        if (geradas.contains(g.codLanc))
            g.gnreSt = u"1"_s;
        const int r = dbgrdGnre->rowCount();
        dbgrdGnre->insertRow(r);
        const auto cell = [this, r](int c, const QString &t, bool direita) {
            auto *i = new QTableWidgetItem(t);
            if (direita)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgrdGnre->setItem(r, c, i);
        };
        cell(0, QString::number(g.nf), true);
        cell(1, formatFloat(g.vrIcmsSub, 2), true);
        cell(2, g.razaoSocial, false);
        cell(3, geradas.value(g.codLanc).toString(u"dd/MM/yyyy hh:mm"_s), false);
        cell(4, SituacaoGnre(g.gnreSt), false);
    }
    edtTotal->setText(QString::number(guias_.size()));
}

void TfrmGNRE_ST::btnPesquisarClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    pesquisa();
}

void TfrmGNRE_ST::btnGerarClick()
{
    if (guias_.isEmpty())
        return;
    // In every case the list is searched again with the same filters.
    // Guarded: it may run while a failure of the generation is on its way out.
    const auto depois = qScopeGuard([this] {
        ui::guarded([this] {
            const bool escolha = chkSConv->isChecked();
            chkSConv->setChecked(semConvenioPesquisado_);
            const auto volta = qScopeGuard([this, escolha] { chkSConv->setChecked(escolha); });
            pesquisa();
        });
    });
    if (rdbXml->isChecked())
        geraXml();
    else
        geraTexto();
}

void TfrmGNRE_ST::geraXml()
{
    const QString pasta = PastaGnre();
    QDir().mkpath(pasta);
    const ResultadoLotesGnre r =
        GeraLotesGnre(db_, guias_, semConvenioPesquisado_, [&pasta](int) -> std::optional<QString> {
            ui::PedidoArquivo pedido;
            pedido.tipo = ui::PedidoArquivo::Tipo::Salvar;
            pedido.inicio = pasta;
            pedido.filtro = u"Arquivo Texto (*.txt)"_s;
            pedido.sufixoPadrao = u"txt"_s;
            const QString path = ui::EscolheArquivo(pedido);
            return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        });
    if (!r.falha.isEmpty()) {
        MensagemSistema(r.falha + u"\r\nGuias marcadas como geradas: "_s +
                            QString::number(r.guiasMarcadas) + u"."_s,
                        u"E"_s);
        return;
    }
    if (!r.cancelado)
        MensagemSistema(u"Processo de geração de lote XML para GNRE Online concluído!"_s, u"I"_s);
}

void TfrmGNRE_ST::geraTexto()
{
    const int row = dbgrdGnre->currentRow();
    if (row < 0 || row >= guias_.size())
        return;
    const GuiaGnre &g = guias_[row];
    if (g.gnreSt == u"1" && !ConfirmacaoSistema(u"GNRE já impressa. Deseja re-impressão?"_s))
        return;
    const QString programa = ProgramaGnre();
    const ResultadoGnreTexto r = GeraGnreTexto(db_, g, PastaGnre(), programa);
    if (r.cepInvalido)
        MensagemSistema(u"CEP inválido."_s, u"E"_s);
    if (programa.isEmpty())
        MensagemSistema(u"Arquivo da GNRE gravado em "_s + QDir::toNativeSeparators(r.arquivo) +
                            u"."_s,
                        u"I"_s);
}

} // namespace tarvo::invoicing
