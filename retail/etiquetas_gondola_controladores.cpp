/*
 * Supplies the rows, checks and follow-up for shelf-label printing, as the hooks that
 * ControladorEtiquetas declares around its print cycle. The conference controller polls pending
 * reads, claims rows before they print and gives them back on failure; the price-change controller
 * moves its items after a successful print. Choices cascade: a new user reloads the branches, a
 * new branch reloads its layouts and its price lists or dates, and a date reloads its batches.
 * Loading reads whatever filial_, lista_, usuario_, lote_ and tipo_ hold at that moment, so
 * selections must come before it.
 */
#include "retail/etiquetas_gondola.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

QString textoControlador(const QVariant &v)
{
    return v.toString().trimmed();
}

// Blank, non-numeric or int-overflowing text yields `semNumero`, so each caller picks what "no
// number" means: " 12 " gives 12, "" and "12a" give the fallback. Negative numbers pass through
// unchanged.
int numeroItemGondola(const QString &t, int semNumero)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : semNumero;
}

const QString kErroMover =
    u"Houve um erro ao mover as etiquetas para a tabela de etiquetas impressas."_s;

// Columns that identify a row from one load to the next. DT_LEITURA is left out, so a product read
// again at a later time still has the same key.
const QStringList kChavesApp{u"COD_EMP"_s, u"COD_DIV"_s, u"COD_USER"_s, u"COD_PROD"_s};

} // namespace

// --- conference app -------------------------------------------------------------------------

ControladorEtiquetasAppConferencia::ControladorEtiquetasAppConferencia(
    db::Database &db, int empresa, int usuario, SaidaEtiquetasGondola saida)
    : ControladorEtiquetas(db, empresa, usuario, kChavesApp, u"COD_PROD"_s, std::move(saida))
{
    // The base receives the logged-in user, but from here on usuario_ means the app user being
    // monitored. It stays -1, which ValidateParameters rejects, until FillUsers or
    // SelecionaUsuario sets it.
    usuario_ = -1;
}

// Selects the first user but does not load that user's branches. A following SelecionaUsuario(0)
// finds the code unchanged and skips FillDivisions too, so the caller has to fill the branches
// itself.
QStringList ControladorEtiquetasAppConferencia::FillUsers()
{
    usuarios_.clear();
    QSqlQuery q = db_.exec(
        u"SELECT W.COD_USER, U.NOME FROM TUSUARIOS_SIS_WEB W JOIN TUSUARIOS U"
        " ON U.COD_EMPRESA = W.COD_EMPRESA AND U.COD_USER = W.COD_USER"
        " WHERE W.COD_EMPRESA = ? AND W.NIVEL_ACESSO >= 10000 AND W.COD_SIS_WEB = 1"
        " AND W.ATIVO = 'S' AND U.ATIVO = 'S' ORDER BY W.COD_USER"_s,
        {empresa_});
    while (q.next())
        usuarios_.append({q.value(0).toInt(), textoControlador(q.value(1))});
    // The placeholder is returned for the combo but not stored in usuarios_, so choosing it leads
    // SelecionaUsuario back to -1 instead of to a user.
    if (usuarios_.isEmpty()) {
        usuario_ = -1;
        return {u"Nenhum usuário localizado"_s};
    }
    usuario_ = usuarios_.first().codigo;
    QStringList itens;
    for (const UsuarioApp &u : usuarios_)
        itens.append(QString::number(u.codigo) + u" - "_s + u.nome);
    return itens;
}

void ControladorEtiquetasAppConferencia::SelecionaUsuario(int indice)
{
    if (usuarios_.isEmpty()) {
        usuario_ = -1;
        return;
    }
    // An index outside the list, such as -1 from a combo without a selection, keeps the current
    // user.
    if (indice < 0 || indice >= usuarios_.size())
        return;
    // Branches depend on the user's visibility, so they are reloaded on a real change; picking the
    // same user again keeps the branch already chosen.
    if (usuarios_[indice].codigo != usuario_) {
        usuario_ = usuarios_[indice].codigo;
        FillDivisions(usuario_);
    }
}

void ControladorEtiquetasAppConferencia::SelecionaFilial(int indice)
{
    if (filiais_.isEmpty()) {
        filial_ = -1;
        return;
    }
    // Choosing the current branch again returns here, which preserves the price list and layout;
    // the fills below put both back to their first entry.
    if (indice < 0 || indice >= filiais_.size() || filiais_[indice].codigo == filial_)
        return;
    filial_ = filiais_[indice].codigo;
    FillPriceLists(filial_);
    FillLayouts(filial_);
}

void ControladorEtiquetasAppConferencia::SelecionaLista(int indice)
{
    // An index out of range keeps the current list while there are lists to choose from; the code
    // is cleared when none exist, so no list of an earlier branch lingers.
    if (indice >= 0 && indice < listas_.size())
        lista_ = listas_[indice].codigo;
    else if (listas_.isEmpty())
        lista_.clear();
}

void ControladorEtiquetasAppConferencia::SelecionaLayout(int indice)
{
    if (indice >= 0 && indice < layouts_.size())
        layout_ = layouts_[indice].nome;
    else if (layouts_.isEmpty())
        layout_.clear();
}

QString ControladorEtiquetasAppConferencia::captionBotao() const
{
    return monitorando_ ? u"Parar\nMonitor"_s : u"Iniciar\nMonitor"_s;
}

// The one place that changes timerAtivo_, so the flag and the window's timer stay in step. OnTimer
// is called even when the value is the same.
void ControladorEtiquetasAppConferencia::ligaTimer(bool ativo)
{
    timerAtivo_ = ativo;
    if (OnTimer)
        OnTimer(ativo);
}

// Gathers the problems into one message instead of stopping at the first, so the user can correct
// them together.
bool ControladorEtiquetasAppConferencia::ValidateParameters()
{
    QString problemas;
    if (usuario_ == -1)
        problemas += u"\n - Não há um usuário válido selecionado"_s;
    if (filial_ == -1)
        problemas += u"\n - Não há uma filial válida selecionada"_s;
    const auto lista = std::find_if(listas_.cbegin(), listas_.cend(),
                                    [this](const auto &l) { return l.codigo == lista_; });
    // The order of these tests matters: with no lists, or with lista_ not among them, `lista` is
    // the end iterator, and the short-circuit keeps `lista->ativa` from dereferencing it.
    if (listas_.isEmpty())
        problemas += u"\n - Não há uma lista de preço válida selecionada"_s;
    else if (lista == listas_.cend() || !lista->ativa)
        problemas += u"\n - A lista de preço selecionada não está ativa"_s;
    if (layouts_.isEmpty())
        problemas += u"\n - Não há um layout de impressão válido selecionado"_s;
    if (impressora_.trimmed().isEmpty())
        problemas += u"\n - Não há uma impressora de etiquetas parametrizada para o usuário logado."_s;
    if (problemas.isEmpty())
        return true;
    MensagemSistema(u"Não é possível iniciar o monitoramento, há problemas na parametrização:\n"_s +
                        problemas,
                    u"E"_s);
    return false;
}

bool ControladorEtiquetasAppConferencia::Toggle()
{
    if (!ValidateParameters())
        return false;
    monitorando_ = !monitorando_;
    // The timer goes on before the first Tick because Tick puts back the state it found. Called
    // with the timer still off, it would end by switching it off and no further poll would come.
    ligaTimer(monitorando_);
    if (monitorando_)
        Tick();
    if (OnMonitorStateChanged)
        OnMonitorStateChanged();
    return true;
}

void ControladorEtiquetasAppConferencia::Tick()
{
    // Ticks never overlap: a slow print delays the next poll.
    const bool estava = timerAtivo_;
    ligaTimer(false);
    try {
        LoadDataset();
        // Printing reaches AfterDoPrint, which turns the timer on; the closing ligaTimer(estava)
        // has the last word, so a Tick that began with the timer off also ends that way.
        if (automatico_)
            DoPrint(true, false);
        if (OnAfterLoad)
            OnAfterLoad();
    } catch (...) {
        // Restores the timer before passing the error on; otherwise one failed query would leave
        // the monitor shown as running with no more polls.
        ligaTimer(estava);
        throw;
    }
    ligaTimer(estava);
}

void ControladorEtiquetasAppConferencia::LoadDataset()
{
    // The left joins keep a read visible even when its product or user record is missing.
    // ESTA_NA_LISTA is computed against lista_ at load time, so a newly chosen list shows in the
    // rows only after the next load. lista_ is bound first because its placeholder sits in the
    // select list, ahead of the WHERE ones.
    QSqlQuery q = db_.exec(
        u"SELECT N.COD_EMP, N.COD_DIV, N.COD_PROD, N.DT_LEITURA, P.DESCRICAO, P.PROCODBAR AS EAN,"
        " N.COD_USER, U.NOME, U.APELIDO, CASE WHEN EXISTS (SELECT 1 FROM VD_LISTAPRECO_ITEM I"
        " WHERE I.COD_EMP = N.COD_EMP AND I.COD_LSTPRC = ? AND I.COD_PROD = N.COD_PROD)"
        " THEN 'S' ELSE 'N' END AS ESTA_NA_LISTA"
        " FROM CE_ETIQUETAS_NAO_IMPRESSAS N"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = N.COD_EMP AND P.COD_PROD = N.COD_PROD"
        " LEFT JOIN TUSUARIOS U ON U.COD_EMPRESA = N.COD_EMP AND U.COD_USER = N.COD_USER"
        " WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.COD_USER = ?"
        " ORDER BY N.DT_LEITURA, N.COD_PROD"_s,
        {lista_, empresa_, filial_, usuario_});
    SetDatasetRecords(db::RowSet::fromQuery(q));
}

// Filter 1 keeps products on the selected price list, filter 2 those missing from it, and other
// values keep every row. The answer comes from the loaded ESTA_NA_LISTA, not from a new query.
bool ControladorEtiquetasAppConferencia::MantemLinha(const QVariantList &linha, int filtro) const
{
    const bool naLista = textoControlador(valor(linha, u"ESTA_NA_LISTA"_s)) == u"S"_s;
    if (filtro == 1)
        return naLista;
    if (filtro == 2)
        return !naLista;
    return true;
}

// Compares two snapshots of the marked rows, one complete and one limited to the price list. With
// 5 marked and 3 on the list, the question warns that the other 2 will be left out; with 5 and 5
// it is the plain one; with 5 and 0 nothing can print and the cycle is refused.
bool ControladorEtiquetasAppConferencia::BeforeDoPrint()
{
    const MarcasEtiquetas todas = Save(false, 0);
    const MarcasEtiquetas naLista = Save(false, 1);
    if (naLista.linhas.isEmpty()) {
        MensagemSistema(todas.linhas.isEmpty()
                            ? u"Nenhum produto foi marcado para impressão."_s
                            : u"Estão marcados apenas produtos que não estão na lista de preço "
                              "selecionada, não é possível imprimi-los"_s,
                        u"I"_s);
        return false;
    }
    const QString pergunta =
        naLista.linhas.size() == todas.linhas.size()
            ? u"Confirma a impressão dos produtos marcados?"_s
            : u"Entre os produtos marcados para impressão há produtos que não estão na lista de "
              "preço selecionada, os produtos que não estão na lista de preço não serão "
              "impressos.\n\nConfirma a impressão apenas dos produtos que estão na lista de "
              "preço?"_s;
    if (!ConfirmacaoSistema(pergunta, u"S"_s))
        return false;
    // Stopped only after the user agrees, so a refusal leaves polling as it was. While off, no
    // poll replaces the rows under the print; AfterDoPrint switches it on again.
    ligaTimer(false);
    return true;
}

// Two workstations monitoring one app user read the same rows: a row is claimed by deleting
// it from the pending table, so only the workstation whose delete removed it prints it.
MarcasEtiquetas ControladorEtiquetasAppConferencia::Reserva(MarcasEtiquetas marcas)
{
    if (marcas.linhas.isEmpty())
        return marcas;
    // The result holds indexes into marcas.linhas, and rows and codes are rebuilt together from
    // them. With codes 10, 20, 30 and the second read claimed elsewhere, {0, 2} leaves codes 10
    // and 30. The saved cursor is kept from `marcas`.
    const QList<int> tomadas = ReservaEtiquetasApp(db_, chavesApp(marcas));
    MarcasEtiquetas reservadas = marcas;
    reservadas.linhas.clear();
    reservadas.codigos.clear();
    // Snapshot rows carry values without column names, so the position comes from linhas_, whose
    // columns must still be those the rows were taken with.
    const qsizetype colCodigo = linhas_.columnIndex(u"COD_PROD"_s);
    for (int i : tomadas) {
        reservadas.linhas.append(marcas.linhas[i]);
        reservadas.codigos.append(marcas.linhas[i].value(colCodigo).toInt());
    }
    return reservadas;
}

// Keeps the order of marcas.linhas, which Reserva relies on to map claimed indexes back to rows.
QList<LeituraEtiquetaApp>
ControladorEtiquetasAppConferencia::chavesApp(const MarcasEtiquetas &marcas) const
{
    QList<LeituraEtiquetaApp> out;
    for (const QVariantList &l : marcas.linhas)
        out.append({valor(l, u"COD_EMP"_s), valor(l, u"COD_DIV"_s), valor(l, u"COD_USER"_s),
                    valor(l, u"COD_PROD"_s), valor(l, u"DT_LEITURA"_s)});
    return out;
}

// A failed print gives the claimed rows back, so they are offered again.
void ControladorEtiquetasAppConferencia::AfterDoPrint(bool sucesso,
                                                      const MarcasEtiquetas &impressas)
{
    if (!sucesso && !impressas.linhas.isEmpty()) {
        // An error while giving rows back is shown, not thrown, so the timer line below still
        // runs.
        try {
            DevolveEtiquetasApp(db_, chavesApp(impressas));
        } catch (const std::exception &e) {
            MensagemSistema(kErroMover + u'\n' + errorMessage(e), u"E"_s);
        }
    }
    ligaTimer(true);
}

// Takes marked rows with filter 0, so reads of products outside the price list, which
// BeforeDoPrint keeps out of a print, can be cleared here.
void ControladorEtiquetasAppConferencia::Remove()
{
    const MarcasEtiquetas marcadas = Save(false, 0);
    if (marcadas.linhas.isEmpty()) {
        MensagemSistema(u"Não há nenhum produto selecionado para remoção."_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma a exclusão dos produtos selecionados?"_s, u"N"_s))
        return;
    RemoveEtiquetasApp(db_, chavesApp(marcadas));
    LoadDataset();
}

// --- price-change batches -------------------------------------------------------------------

ControladorEtiquetasAlteracaoPreco::ControladorEtiquetasAlteracaoPreco(
    db::Database &db, int empresa, int usuario, SaidaEtiquetasGondola saida)
    : ControladorEtiquetas(db, empresa, usuario, {}, u"COD_PROD"_s, std::move(saida))
{
}

QString ControladorEtiquetasAlteracaoPreco::TextoTipo(int tipo)
{
    return tipo == 1 ? u"Impressão"_s : tipo == 2 ? u"Reimpressão"_s : u"Indefinido"_s;
}

// A new branch sets off the whole chain: FillDates selects the newest date, which runs
// FillBatches, which selects the first batch.
void ControladorEtiquetasAlteracaoPreco::SelecionaFilial(int indice)
{
    if (filiais_.isEmpty()) {
        filial_ = -1;
        SetDatasetRecords({});
        return;
    }
    if (indice < 0 || indice >= filiais_.size() || filiais_[indice].codigo == filial_)
        return;
    filial_ = filiais_[indice].codigo;
    FillLayouts(filial_);
    FillDates();
}

// Dates come from pending and printed items alike, so a day with nothing left to print is still
// offered for reprinting. Each call moves the selection back to the newest date and its first
// batch.
QStringList ControladorEtiquetasAlteracaoPreco::FillDates()
{
    datas_.clear();
    if (filial_ != -1) {
        const db::RowSet itens = FN_ERP_IMPRESSAO_ETIQUETAS(db_, empresa_, filial_, u"0"_s);
        for (const QVariantList &r : itens.rows) {
            // Columns are read by position here and below: 2 is COD_LOTE, 3 DATA_CADASTRO, 9 ITEM
            // and 16 TIPO. Reordering the columns of FN_ERP_IMPRESSAO_ETIQUETAS would break these
            // filters without an error.
            const QDate d = r.value(3).toDate();
            if (d.isValid() && !datas_.contains(d))
                datas_.append(d);
        }
        // Sorted as dates before formatting; as dd/MM/yyyy text, 31/01/2024 would come ahead of
        // 01/02/2024.
        std::sort(datas_.begin(), datas_.end(), std::greater<>());
    }
    QStringList itens;
    for (const QDate &d : datas_)
        itens.append(d.toString(u"dd/MM/yyyy"_s));
    if (itens.isEmpty())
        itens.append(u"Não há Data disponível"_s);
    SelecionaData(0);
    return itens;
}

void ControladorEtiquetasAlteracaoPreco::SelecionaData(int indice)
{
    if (datas_.isEmpty()) {
        data_ = QDate();
        SetDatasetRecords({});
    } else if (indice >= 0 && indice < datas_.size()) {
        data_ = datas_[indice];
    }
    // Runs for any index, so even one out of range, which keeps data_, puts the batch back to the
    // first.
    FillBatches();
}

QStringList ControladorEtiquetasAlteracaoPreco::FillBatches()
{
    lotes_.clear();
    if (data_.isValid()) {
        const db::RowSet itens = FN_ERP_IMPRESSAO_ETIQUETAS(db_, empresa_, filial_, u"0"_s);
        for (const QVariantList &r : itens.rows)
            if (r.value(3).toDate() == data_ && !lotes_.contains(r.value(2).toString()))
                lotes_.append(r.value(2).toString());
        std::sort(lotes_.begin(), lotes_.end(), std::greater<>());
    }
    // Gives an empty string when there are no batches; the placeholder text goes to the combo and
    // does not become lote_.
    lote_ = lotes_.value(0);
    return lotes_.isEmpty() ? QStringList{u"Não há Lote disponível"_s} : lotes_;
}

void ControladorEtiquetasAlteracaoPreco::SelecionaLote(int indice)
{
    if (indice >= 0 && indice < lotes_.size())
        lote_ = lotes_[indice];
    else if (lotes_.isEmpty())
        lote_.clear();
}

void ControladorEtiquetasAlteracaoPreco::SelecionaLayout(int indice)
{
    if (indice >= 0 && indice < layouts_.size())
        layout_ = layouts_[indice].nome;
    else if (layouts_.isEmpty())
        layout_.clear();
}

void ControladorEtiquetasAlteracaoPreco::SelecionaTipo(int indice)
{
    tipo_ = indice == 0 ? 1 : indice == 1 ? 2 : 0;
}

// Kept as typed and parsed at each use, since the fallbacks differ: a blank end means 0 or
// 10000000 when filtering but -1 in the log.
void ControladorEtiquetasAlteracaoPreco::Faixa(const QString &de, const QString &ate)
{
    de_ = de;
    ate_ = ate;
}

void ControladorEtiquetasAlteracaoPreco::Search()
{
    LoadDataset();
    if (linhas_.isEmpty())
        MensagemSistema(
            u"Não foi possível localizar nenhum Lote com os parâmetros informados."_s, u"I"_s);
}

// Filters in memory by batch, item range and type. data_ is not compared here: it narrows the
// batch choices and goes to the log.
void ControladorEtiquetasAlteracaoPreco::LoadDataset()
{
    // The range applies to reprints only; a print takes the whole batch.
    const int de = tipo_ == 2 ? numeroItemGondola(de_, 0) : 0;
    // Both ends are inclusive. A reprint with "5" and a blank end covers 5 to 10000000; a print
    // ignores typed values and uses 0 to 10000000.
    const int ate = tipo_ == 2 ? numeroItemGondola(ate_, 10000000) : 10000000;
    // An undefined type becomes an empty string, which matches neither "I" nor "R", so the list
    // comes out empty.
    const QString tipoLinha = tipo_ == 1 ? u"I"_s : tipo_ == 2 ? u"R"_s : QString();
    // With no batch chosen, "-" is compared instead of an empty string, which would match rows
    // whose COD_LOTE is blank.
    const QString lote = lote_.trimmed().isEmpty() ? u"-"_s : lote_;
    db::RowSet todas = filial_ == -1 ? db::RowSet{}
                                     : FN_ERP_IMPRESSAO_ETIQUETAS(db_, empresa_, filial_, u"0"_s);
    db::RowSet itens;
    // Column names are copied even if no row matches, because BeforeDoPrint and the print log look
    // up values through linhas_.columns.
    itens.columns = todas.columns;
    for (const QVariantList &r : std::as_const(todas.rows)) {
        const int item = r.value(9).toInt();
        if (r.value(2).toString() == lote && item >= de && item <= ate &&
            r.value(16).toString() == tipoLinha)
            itens.rows.append(r);
    }
    SetDatasetRecords(itens);
}

bool ControladorEtiquetasAlteracaoPreco::BeforeDoPrint()
{
    QString problemas;
    if (layout_.trimmed().isEmpty())
        problemas += u"\n - Não há um Layout de Impressão válido selecionado"_s;
    if (linhas_.isEmpty())
        problemas += u"\n - Não há produtos selecionados para impressão"_s;
    if (!problemas.isEmpty()) {
        MensagemSistema(u"Não é possível fazer a impressão, foram encontrados problemas:\n"_s +
                            problemas,
                        u"E"_s);
        return false;
    }
    // There is no list combo here: the last row's price list serves the whole job. It is read
    // after the checks because last() needs at least one row.
    lista_ = textoControlador(linhas_.rows.last().value(linhas_.columnIndex(u"COD_LISTA_PRECO"_s)));
    return true;
}

// Rows are not claimed beforehand in this controller, so a failed print needs no undo and the
// items simply stay as they were.
void ControladorEtiquetasAlteracaoPreco::AfterDoPrint(bool sucesso,
                                                      const MarcasEtiquetas &impressas)
{
    if (!sucesso)
        return;
    try {
        // Passes on the rows of this print cycle, not the whole grid. A range end without a number
        // is recorded as -1: "5" and blank give de 5, ate -1.
        GravaImpressaoLote(db_, ImpressaoLoteEtiquetas{.empresa = empresa_,
                                 .filial = filial_,
                                 .lote = lote_,
                                 .data = data_,
                                 .tipo = tipo_,
                                 .de = numeroItemGondola(de_, -1),
                                 .ate = numeroItemGondola(ate_, -1),
                                 .usuario = usuario_,
                                 .itens = impressas.linhas,
                                 .colunas = linhas_.columns});
    } catch (const std::exception &e) {
        // The labels are already printed by now, so a failure to record them is reported to the
        // user instead of being thrown as a print error.
        MensagemSistema(kErroMover + u'\n' + errorMessage(e), u"E"_s);
    }
}

} // namespace tarvo::retail
