#include "invoicing/ui/frm_ecf_reducao_z.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/reducao_z.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

struct Taxa {
    const char *prefixo;
    const char *rotulo;
};
const Taxa taxas[] = {{"0", "0%"},     {"45", "4,5%"}, {"7", "7%"},   {"94", "9,4%"},
                      {"11", "11%"},   {"112", "11,2%"}, {"12", "12%"}, {"133", "13,3%"},
                      {"18", "18%"},   {"25", "25%"}};

QDate dataDigitada(const QLineEdit *e)
{
    const QString t = e->text().trimmed();
    for (const QString &f : {u"dd/MM/yyyy"_s, u"dd/MM/yy"_s}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            if (f.size() == 8 && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

} // namespace

TfrmEcfReducaoZ::TfrmEcfReducaoZ(db::Database &db, int company, QWidget *parent)
    : TfrmTempManut(parent), adodtsNf_TotEcf(&db), company_(company)
{
    setObjectName(u"frmEcfReducaoZ"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u":: ECF/Redução Z ::"_s);
    // Opened on no row: the grid shows its titles before the first search, and a new reduction
    // does not read every one of the company's first.
    adodtsNf_TotEcf.setSql(u"SELECT * FROM NF_TOTECF WHERE COD_EMP = ? AND 1 = 0"_s);
    adodtsNf_TotEcf.setParams({company_});
    adodtsNf_TotEcf.setUpdateTable(u"NF_TOTECF"_s);
    adodtsNf_TotEcf.setKeyFields(u"COD_EMP;COD_FIL;COD_CXA;DATA"_s);
    setDataset(&adodtsNf_TotEcf);
    QList<QPair<QString, QString>> colunas = {{u"COD_FIL"_s, u"Filial"_s},
                                              {u"COD_CXA"_s, u"Caixa"_s},
                                              {u"DATA"_s, u"Data"_s},
                                              {u"CONT_REDUCAO"_s, u"Contador Redução"_s},
                                              {u"CONT_REINICIO"_s, u"Contador Reinicio"_s},
                                              {u"CONT_INI"_s, u"Contador Início"_s},
                                              {u"CONT_FIM"_s, u"Contador Fim"_s},
                                              {u"VLR_TOTAL"_s, u"Vlr Total"_s},
                                              {u"VLR_VENDA_BRT"_s, u"Vlr.Venda Bruto"_s},
                                              {u"VLR_TOT_CANC"_s, u"Vlr.Tot.Cancelado"_s},
                                              {u"VLR_TOT_DESC"_s, u"Vlr.Tot.Desconto"_s}};
    for (const Taxa &t : taxas) {
        const QString p = QLatin1String(t.prefixo);
        colunas.append({u"ALIQ_"_s + p + u"_BC_ICMS"_s, u"BC ICMS "_s + QLatin1String(t.rotulo)});
        colunas.append({u"ALIQ_"_s + p + u"_IMPOSTO"_s, u"Imposto "_s + QLatin1String(t.rotulo)});
    }
    QList<db::DatasetModel::Column> cols;
    for (const auto &c : colunas)
        cols.append({c.first, c.second});
    model()->setColumns(cols);
    adodtsNf_TotEcf.Open();
    montaPesquisa();
    montaDetalhe();
    rebindAction(actNovo, &TfrmEcfReducaoZ::actNovoExecute);
    rebindAction(actAlterar, &TfrmEcfReducaoZ::actAlterarExecute);
    rebindAction(actSalvar, &TfrmEcfReducaoZ::actSalvarExecute);
    rebindAction(actExcluir, &TfrmEcfReducaoZ::actExcluirExecute);
}

TfrmEcfReducaoZ::~TfrmEcfReducaoZ()
{
    dbGridMain->setModel(nullptr);
}

void TfrmEcfReducaoZ::montaPesquisa()
{
    // The free-text search gives way to the register and the period.
    for (QWidget *w : std::initializer_list<QWidget *>{rdbOpc1, rdbOpc2, rdbOpc3, edtTxtPesquisa,
                                                       ckbPorSemelhanca, ckbTodosRegistros})
        w->hide();
    dblckCaixaPesq = new QComboBox(pnlPesquisa);
    dblckCaixaPesq->setObjectName(u"dblckCaixaPesq"_s);
    mskDtIni = new QLineEdit(pnlPesquisa);
    mskDtIni->setObjectName(u"mskDtIni"_s);
    mskDtIni->setInputMask(u"99/99/9999;_"_s);
    mskDtFim = new QLineEdit(pnlPesquisa);
    mskDtFim->setObjectName(u"mskDtFim"_s);
    mskDtFim->setInputMask(u"99/99/9999;_"_s);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Caixa"_s, pnlPesquisa));
    linha->addWidget(dblckCaixaPesq, 1);
    linha->addWidget(new QLabel(u"Data do Movimento   Data de"_s, pnlPesquisa));
    linha->addWidget(mskDtIni);
    linha->addWidget(new QLabel(u"até"_s, pnlPesquisa));
    linha->addWidget(mskDtFim);
    if (auto *l = qobject_cast<QBoxLayout *>(pnlPesquisa->layout()))
        l->addLayout(linha);
    else
        (new QVBoxLayout(pnlPesquisa))->addLayout(linha);
}

void TfrmEcfReducaoZ::montaDetalhe()
{
    binder_ = new ui::DatasetEditorBinder(adodtsNf_TotEcf, this);
    auto *layout = new QVBoxLayout(tbsDetalhe);
    auto *topo = new QFormLayout;
    dblckFilial = new QComboBox(tbsDetalhe);
    dblckFilial->setObjectName(u"dblckFilial"_s);
    topo->addRow(u"Filial"_s, dblckFilial);
    binder_->bindCombo(dblckFilial, u"COD_FIL"_s);
    layout->addLayout(topo);
    const auto numero = [this](QWidget *parent, const QString &field, int casas) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(u"dbe"_s + field);
        binder_->bindNumber(e, field, casas);
        return e;
    };

    // Label and field pairs on a grid, two pairs a row, so the page fits the clerk's screen.
    const auto pares = [](QGridLayout *g, QWidget *parent,
                          const QList<QPair<QString, QWidget *>> &campos) {
        for (int i = 0; i < campos.size(); ++i) {
            g->addWidget(new QLabel(campos[i].first, parent), i / 2, (i % 2) * 2);
            g->addWidget(campos[i].second, i / 2, (i % 2) * 2 + 1);
        }
    };
    auto *movimento = new QGroupBox(u"Movimento do Dia"_s, tbsDetalhe);
    dblckCaixa = new QComboBox(movimento);
    dblckCaixa->setObjectName(u"dblckCaixa"_s);
    binder_->bindCombo(dblckCaixa, u"COD_CXA"_s);
    dbeData = new QDateEdit(movimento);
    dbeData->setObjectName(u"dbeData"_s);
    dbeData->setDisplayFormat(u"dd/MM/yyyy"_s);
    pares(new QGridLayout(movimento), movimento,
          {{u"Caixa"_s, dblckCaixa},
           {u"Data"_s, dbeData},
           {u"Contador Redução"_s, numero(movimento, u"CONT_REDUCAO"_s, 0)},
           {u"Contador Reinicio"_s, numero(movimento, u"CONT_REINICIO"_s, 0)},
           {u"Contador Inicio"_s, numero(movimento, u"CONT_INI"_s, 0)},
           {u"Contador Fim"_s, numero(movimento, u"CONT_FIM"_s, 0)}});

    auto *totais = new QGroupBox(u"Totalizadores Fiscais"_s, tbsDetalhe);
    pares(new QGridLayout(totais), totais,
          {{u"Valor Total"_s, numero(totais, u"VLR_TOTAL"_s, 2)},
           {u"Valor Venda Bruto"_s, numero(totais, u"VLR_VENDA_BRT"_s, 2)},
           {u"Valor Total Cancelados"_s, numero(totais, u"VLR_TOT_CANC"_s, 2)},
           {u"Valor Total Desconto"_s, numero(totais, u"VLR_TOT_DESC"_s, 2)}});

    auto *tributados = new QGroupBox(u"Tributados"_s, tbsDetalhe);
    // Two blocks of rates side by side, so the page fits the clerk's screen.
    auto *gt = new QGridLayout(tributados);
    for (int bloco = 0; bloco < 2; ++bloco) {
        gt->addWidget(new QLabel(u"BC ICMS"_s, tributados), 0, bloco * 3 + 1);
        gt->addWidget(new QLabel(u"Imposto"_s, tributados), 0, bloco * 3 + 2);
    }
    int i = 0;
    for (const Taxa &t : taxas) {
        const QString p = QLatin1String(t.prefixo);
        const int r = 1 + i % 5;
        const int c = (i / 5) * 3;
        gt->addWidget(new QLabel(QLatin1String(t.rotulo), tributados), r, c);
        gt->addWidget(numero(tributados, u"ALIQ_"_s + p + u"_BC_ICMS"_s, 2), r, c + 1);
        gt->addWidget(numero(tributados, u"ALIQ_"_s + p + u"_IMPOSTO"_s, 2), r, c + 2);
        ++i;
    }
    const QPair<const char16_t *, const char16_t *> outros[] = {
        {u"Sub.Trib.-ST (F)", u"VR_SUBST_TRIB_F"},
        {u"Isenção (I)", u"VR_ISENCAO_I"},
        {u"Não Incidencia (N)", u"VR_NAOINCID_N"}};
    int r = 1;
    for (const auto &o : outros) {
        gt->addWidget(new QLabel(QString::fromUtf16(o.first), tributados), r, 6);
        gt->addWidget(numero(tributados, QString::fromUtf16(o.second), 2), r, 7);
        ++r;
    }
    auto *colunas = new QHBoxLayout;
    colunas->addWidget(movimento);
    colunas->addWidget(totais);
    layout->addLayout(colunas);
    layout->addWidget(tributados);
    layout->addStretch();

    connect(dblckFilial, &QComboBox::activated, this, [this] {
        ui::guarded([this] { carregaCaixas(dblckCaixa, dblckFilial->currentData().toInt(), false); });
    });
    connect(dbeData, &QDateEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeDataExit(); }); });
}

void TfrmEcfReducaoZ::carregaCaixas(QComboBox *combo, int filial, bool comEcf)
{
    const QVariant atual = combo->currentData();
    combo->clear();
    combo->addItem(QString(), QVariant());
    QString sql = u"SELECT COD_CAIXA, DESCRICAO FROM PV_CAIXAS WHERE COD_EMP = ?"_s;
    QVariantList params{company_};
    if (filial > 0) {
        sql += u" AND COD_DIV = ?"_s;
        params << filial;
    }
    if (comEcf)
        sql += u" AND COALESCE(MODIMPECF, '0') <> '0'"_s;
    QSqlQuery q = adodtsNf_TotEcf.database()->exec(sql + u" ORDER BY COD_CAIXA"_s, params);
    while (q.next())
        combo->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString(),
                       q.value(0).toInt());
    combo->setCurrentIndex(std::max(0, combo->findData(atual)));
}

void TfrmEcfReducaoZ::FormShow()
{
    setRoutine(u"Nota Fiscal"_s, 1, 10);
    TfrmTempManut::FormShow();
    carregaCaixas(dblckCaixaPesq, 0, true);
    carregaCaixas(dblckCaixa, 0, false);
    dblckFilial->clear();
    dblckFilial->addItem(QString(), QVariant());
    QSqlQuery q = adodtsNf_TotEcf.database()->exec(
        u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
        {company_});
    while (q.next())
        dblckFilial->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                                 .arg(q.value(1).toString()),
                             q.value(0).toInt());
}

void TfrmEcfReducaoZ::PesquisaReducoes()
{
    QString sql = u"SELECT * FROM NF_TOTECF WHERE COD_EMP = ?"_s;
    QVariantList params{company_};
    if (dblckCaixaPesq->currentData().isValid()) {
        sql += u" AND COD_CXA = ?"_s;
        params << dblckCaixaPesq->currentData();
    }
    const bool ini = mskDtIni->text().remove(u'/').trimmed().size() > 0;
    const bool fim = mskDtFim->text().remove(u'/').trimmed().size() > 0;
    if (ini || fim) {
        if (!ValidaPeriodo(mskDtIni, mskDtFim, u"N"_s))
            return;
        if (ini) {
            sql += u" AND DATA >= ?"_s;
            params << dataDigitada(mskDtIni);
        }
        if (fim) {
            sql += u" AND DATA <= ?"_s;
            params << dataDigitada(mskDtFim);
        }
    }
    adodtsNf_TotEcf.Close();
    adodtsNf_TotEcf.setSql(sql + u" ORDER BY COD_FIL, COD_CXA, DATA"_s);
    adodtsNf_TotEcf.setParams(params);
    adodtsNf_TotEcf.Open();
    if (adodtsNf_TotEcf.IsEmpty())
        MensagemSistema(u"Não há registros para este caixa"_s, u"I"_s);
    binder_->load();
}

QVariantMap TfrmEcfReducaoZ::linhaAtual() const
{
    QVariantMap l;
    for (int i = 0; i < adodtsNf_TotEcf.FieldCount(); ++i) {
        const db::Field &f = adodtsNf_TotEcf.Fields(i);
        l.insert(f.FieldName().toUpper(), f.Value());
    }
    return l;
}

void TfrmEcfReducaoZ::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adodtsNf_TotEcf.State() != db::DatasetState::Insert)
        return;
    adodtsNf_TotEcf.FieldByName(u"COD_EMP"_s).SetValue(company_);
    chaveOriginal_.clear();
    dbeData->setDate(QDate::currentDate());
    binder_->load();
    dblckFilial->setFocus();
}

void TfrmEcfReducaoZ::actAlterarExecute()
{
    const QVariantMap l = linhaAtual();
    chaveOriginal_ = {{u"COD_FIL"_s, l.value(u"COD_FIL"_s)},
                      {u"COD_CXA"_s, l.value(u"COD_CXA"_s)},
                      {u"DATA"_s, l.value(u"DATA"_s)}};
    TfrmTempManut::actAlterarExecute();
    dbeData->setDate(db::toDate(l.value(u"DATA"_s)));
}

void TfrmEcfReducaoZ::dbeDataExit()
{
    const db::DatasetState estado = adodtsNf_TotEcf.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    const QDate dia = dbeData->date();
    if (chaveOriginal_.isEmpty() &&
        ReducaoZJaLancada(*adodtsNf_TotEcf.database(), company_, dblckFilial->currentData().toInt(),
                          dblckCaixa->currentData().toInt(), dia)) {
        MensagemSistema(u"Redução Z já lançada para esta filial, caixa e data!"_s, u"E"_s);
        dbeData->setFocus();
    }
}

void TfrmEcfReducaoZ::voltaLista()
{
    if (adodtsNf_TotEcf.State() != db::DatasetState::Browse)
        adodtsNf_TotEcf.Cancel();
    PesquisaReducoes();
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    carregaCaixas(dblckCaixa, 0, false);
}

void TfrmEcfReducaoZ::actSalvarExecute()
{
    const db::DatasetState estado = adodtsNf_TotEcf.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    adodtsNf_TotEcf.FieldByName(u"DATA"_s).SetValue(dbeData->date());
    const QVariantMap linha = linhaAtual();
    const VerificacaoReducaoZ v = VerificaReducaoZ(*adodtsNf_TotEcf.database(), linha, chaveOriginal_);
    if (v.recusa) {
        MensagemSistema(v.recusa->mensagem, v.recusa->tipo);
        QWidget *w = v.recusa->campo == u"DATA" ? dbeData : binder_->editor(v.recusa->campo);
        if (w)
            w->setFocus();
        return;
    }
    if (!v.pergunta.isEmpty() && !ConfirmacaoSistema(v.pergunta, u"S"_s)) {
        if (QWidget *w = binder_->editor(u"VLR_TOTAL"_s))
            w->setFocus();
        return;
    }
    adodtsNf_TotEcf.Post();
    chaveOriginal_.clear();
    voltaLista();
    setStatus(u"Gravado"_s);
}

void TfrmEcfReducaoZ::actExcluirExecute()
{
    if (!browseMode() || !adodtsNf_TotEcf.Active() || adodtsNf_TotEcf.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    adodtsNf_TotEcf.Delete();
    voltaLista();
}

} // namespace tarvo::invoicing
