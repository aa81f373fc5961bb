/*
 * Produces one remittance file and marks its instalments as sent, in a single database
 * transaction. RodaRemessa drives it: CorridaRemessa checks the branches, opens the transaction,
 * locks the portfolio and loads the rows; the preenche callback then fills the engine's batch with
 * the help of novoTitulo and valores. The rows novoTitulo notes are the ones marca later updates,
 * and confirma commits last, so a failure anywhere before it leaves no instalment marked. Messages
 * to the user wait until the transaction has been let go.
 */
#include "collection/corrida_remessa.h"

#include "collection/auditoria_rem_ret.h"
#include "collection/boleto_rotinas.h"
#include "collection/central_cobranca_escritural.h"
#include "collection/cobranca_rotinas.h"
#include "collection/geracao_remessa.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/motor_boleto.h"
#include "framework/core/caminhos.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_file.h"
#include "receivables/cancela_baixa_receber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <utility>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
using collection::AuditoriaRemRet;

// Finds a column's position by the address of its name first, and by its text only when that
// misses. The address stands for the text, so callers must pass string literals: a buffer reused
// for another name would get the old column's position. The answers fit one row set only.
qsizetype ColunasRemessa::indice(const db::RowSet &rows, const char *coluna)
{
    constexpr size_t sondas = 4;
    const size_t inicio = (reinterpret_cast<std::uintptr_t>(coluna) >> 3) % porEndereco_.size();
    for (size_t i = 0; i < sondas; ++i) {
        const PorEndereco &e = porEndereco_[(inicio + i) % porEndereco_.size()];
        if (e.coluna == coluna)
            return e.indice;
        // Entries are never removed one by one, so an empty slot proves that this address was not
        // stored further on.
        if (!e.coluna)
            break;
    }
    // Reached on an address's first use, or each time when its four slots belong to others; the
    // result is the same, just slower. Equal names at different addresses share this entry.
    const std::string_view nome(coluna);
    auto it = indices_.find(nome);
    if (it == indices_.end())
        it = indices_.emplace(std::string(nome), rows.requireColumn(QString::fromLatin1(coluna))).first;
    for (size_t i = 0; i < sondas; ++i) {
        PorEndereco &e = porEndereco_[(inicio + i) % porEndereco_.size()];
        if (!e.coluna) {
            e = {coluna, it->second};
            break;
        }
    }
    return it->second;
}

const QVariant &LinhaRemessa::v(const char *coluna) const
{
    static const QVariant nulo;
    // The column is resolved before the row is checked, so its name is looked up even for a row
    // out of range. Such a row, or one too short, reads as null.
    const qsizetype c = colunas ? colunas->indice(*rows, coluna)
                                : rows->requireColumn(QString::fromLatin1(coluna));
    if (r < 0 || r >= rows->size() || c >= rows->rows[r].size())
        return nulo;
    return rows->rows[r][c];
}

namespace {

// The digits of text[at, at + n); -1 when one is not a digit.
int digitos(const QString &texto, qsizetype at, int n)
{
    int valor = 0;
    // No bounds check here: the caller makes sure that the text reaches at + n. "2024" builds up
    // as 2, 20, 202, 2024.
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        valor = valor * 10 + (c - u'0');
    }
    return valor;
}

// SQLite hands dates back as ISO text: its "yyyy-MM-dd" read straight, as the general parser
// was most of what the rows' dates cost; anything else goes to that parser.
QDate dataIso(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QString) {
        const QString texto = valor.toString();
        // Ten characters cover the highest index read, 9. Longer text such as "2024-03-05
        // 10:30:00" passes too, and its time is dropped.
        if (texto.size() >= 10 && texto[4] == u'-' && texto[7] == u'-') {
            const int ano = digitos(texto, 0, 4), mes = digitos(texto, 5, 2),
                      dia = digitos(texto, 8, 2);
            // Only digits are checked: "2024-13-01" ends here as an invalid QDate, while
            // "2024-0x-01" goes on to the general parser.
            if (ano > 0 && mes >= 0 && dia >= 0)
                return QDate(ano, mes, dia);
        }
    }
    return db::toDate(valor);
}

} // namespace

QDate LinhaRemessa::d(const char *coluna) const
{
    const QVariant &valor = v(coluna);
    // Null becomes an invalid QDate, and addDays on one stays invalid, so a row without a due date
    // also has no dates derived from it.
    return valor.isNull() ? QDate() : dataIso(valor);
}

CorridaRemessa::CorridaRemessa(db::Database &db, const PedidoRemessaEscritural &pedido,
                               const OpcoesRemessa &opcoes)
    : db_(db), pedido_(pedido), opcoes_(opcoes)
{
}

CorridaRemessa::~CorridaRemessa() = default;

bool CorridaRemessa::confereFiliais(ResultadoRemessaEscritural &r)
{
    // Comes before the CNPJ check and before abre, where an empty list would put "()" into the
    // branch filter.
    if (pedido_.filiais.isEmpty()) {
        MensagemSistema(u"Por favor, selecione ao menos uma filial!"_s, u"I"_s);
        r.parada = ResultadoRemessaEscritural::Parada::Filiais;
        return false;
    }
    if (!collection::FiliaisMesmoCNPJ(db_, pedido_.empresa, pedido_.filiais)) {
        MensagemSistema(u"Geração do arquivo remessa não permitida.\n"
                        "CNPJ referente as filiais selecionadas estão divergentes.\n"
                        "Para geração do arquivo remessa, obrigatório a seleção de filiais com o "
                        "mesmo CNPJ."_s,
                        u"E"_s);
        r.parada = ResultadoRemessaEscritural::Parada::Filiais;
        return false;
    }
    return true;
}

namespace {

// Branches 1 and 12 give "(001,012)"; a code above 999 keeps all its digits.
QString listaFiliais(const QList<int> &filiais)
{
    QStringList codigos;
    for (int f : filiais)
        codigos << u"%1"_s.arg(f, 3, 10, QLatin1Char('0'));
    return u"("_s + codigos.join(u',') + u")"_s;
}

} // namespace

bool CorridaRemessa::abre(ResultadoRemessaEscritural &r)
{
    tx_ = std::make_unique<db::Transaction>(db_);
    // Two workstations remitting one portfolio take turns here: the second reads the
    // instalments and the sequence the first committed.
    db::lockRows(db_,
                 u"SELECT SEQ_REMESSA FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND"
                 " COD_CAR = ?"_s,
                 {pedido_.empresa, banco(), codCarteira()});
    linhas_ = SP_ERP_PREPARAGERARQREMESSA(db_, pedido_.empresa, listaFiliais(pedido_.filiais),
                                          banco(), codCarteira());
    // Positions remembered from an earlier row set could point at other columns of this one.
    colunas_ = {};
    carteira_ = CarregaCarteiraRemessa(db_, pedido_.empresa, pedido_.bancoTexto,
                                       pedido_.carteiraTexto, pedido_.filiais);
    if (linhas_.isEmpty() || !carteira_) {
        // Before the message, so that the portfolio is not kept locked while the user reads it.
        abandona();
        MensagemSistema(opcoes_.semTitulos, u"I"_s);
        r.parada = ResultadoRemessaEscritural::Parada::SemTitulos;
        return false;
    }
    dataEmissaoBoleto_ = db_.scalar(u"SELECT DATA_EMISSAO_BOLETO FROM CR_PARAMETROS"_s).toInt();
    // The server's date, so a workstation with a wrong clock does not change the processing date.
    hoje_ = db_.serverDateTime().date();
    ufEmpresa_ = UfEmpresa(db_, pedido_.empresa).trimmed();
    const QStringList par = SeparaDiretorioArquivo(pedido_.caminho);
    pasta_ = collection::engine::CaminhoSemBarra(par.at(0));
    nomeArquivo_ = par.at(1);
    return true;
}

QString CorridaRemessa::pastaTemporaria()
{
    // Without a folder the file would land wherever the program runs.
    if (pasta_.trimmed().isEmpty())
        throw Error(u"Diretório inválido:\n"_s + pedido_.caminho);
    // Made on the first call and reused, so every file of the run goes to the same folder.
    if (pastaTemporaria_.isEmpty())
        pastaTemporaria_ = db::pastaDaTransacao(db_, pasta_);
    return pastaTemporaria_;
}

QString CorridaRemessa::nomeLivre(const QString &prefixo, const QString &sufixo) const
{
    for (int n = 1;; ++n) {
        const QString nome = prefixo + QString::number(n) + sufixo;
        // Looks in the final folder, not the temporary one: with numbers 1 and 2 taken it answers
        // 3, but a second call before the commit can answer 3 again. The name is not reserved.
        if (!QFileInfo::exists(QDir(pasta_).filePath(nome)))
            return nome;
    }
}

bool CorridaRemessa::novoTitulo(const LinhaRemessa &l, const QString &nossoNumero)
{
    // Noted before the test for a repeat, because every instalment of a shared boleto must be
    // marked. Rows with nosso número 41, 41, 42 give true, false, true: two titles, three marks.
    // Rows must come in order and once each: a row noted twice would find its own mark in marca
    // and stop the run.
    marcas_.append(l.r);
    // The first row is always a new title, even when its number is empty like the initial
    // anterior_.
    if (l.r > 0 && nossoNumero == anterior_)
        return false;
    anterior_ = nossoNumero;
    ++titulos_;
    return true;
}

// Gathers one title's data from its row and the portfolio. desconto and notaFiscal may query the
// database, so this belongs to the filling step, not to the function that concluiAoLado runs
// beside the marks.
ValoresTitulo CorridaRemessa::valores(const LinhaRemessa &l, const QString &nossoNumero)
{
    const CarteiraEscritural &k = *carteira_;
    ValoresTitulo v;
    v.localPagamento = k.textoInstCaixa;
    v.vencimento = l.d("DATAVENCIMENTO");
    v.dataDocumento = l.d(dataEmissaoBoleto_ != 0 ? "DT_EMISSAO" : "DATADOCUMENTO");
    // Calendar days counted from the due date: due on 10 March with 5 days gives 15 March, and 0
    // days gives the due date itself.
    v.dataBaixa = v.vencimento.addDays(k.diasBaixaDevol);
    v.dataProtesto = v.vencimento.addDays(k.diasProtesto);
    v.dataProcessamento = hoje_;
    v.percentualMulta = k.vlrMulta;
    v.especieDoc = k.tipoDocCob.trimmed();
    // Everything but "N" counts as accepted, a blank column included.
    v.aceite = k.aceite.trimmed() != u"N"_s;
    v.carteira = k.carteira;
    v.instrucoes = QStringList{k.outDadConf1, k.outDadConf2, k.outDadConf3};
    v.seuNumero = seuNumero(l, nossoNumero);
    v.valorDocumento = l.n("VALORDOCUMENTO");
    v.valorMoraJuros = l.n("VALORJUROSDIAATRASO");
    v.desconto = desconto(l);
    v.dataMoraJuros = v.vencimento.addDays(k.opcoes.DiasJurosMora().value_or(0));
    v.nomeSacado = l.s("NOMESACADO");
    // The CNPJ wins when the row has both; the CPF is used only when it is empty.
    v.documentoSacado = l.s("CNPJSACADO").isEmpty() ? l.s("CPFSACADO") : l.s("CNPJSACADO");
    // The title's own customer of the company, not any customer of that document.
    v.pessoaJuridica = l.s("PESSOA_FJ") == u"J"_s;
    v.logradouro = l.s("ENDERECOSACADO");
    v.numero = l.s("NUMEROSACADO");
    v.bairro = l.s("BAIRROSACADO");
    v.cidade = l.s("CIDADESACADO");
    v.uf = l.s("ESTADOSACADO");
    v.cep = l.s("CEPSACADO");
    v.notaFiscal = notaFiscal(l);
    return v;
}

QString CorridaRemessa::seuNumero(const LinhaRemessa &l, const QString &nossoNumero) const
{
    // The boleto's own number comes with the row; without a boleto row, the lookup's answer
    // is the nosso número itself.
    const QString seu = l.s("SEUNUMERO");
    return seu.isEmpty() ? nossoNumero.trimmed() : seu;
}

DescontoRemessa CorridaRemessa::desconto(const LinhaRemessa &l)
{
    const std::optional<int> dias = carteira_->opcoes.DiasLimiteDesconto();
    if (!dias)
        return {};
    DescontoRemessa out;
    // Summed over every instalment with this BOLID, since one boleto may collect several. A
    // positive sum settles the discount, and the customer's contract is asked only without one.
    const double pedido = db_.scalar(u"SELECT COALESCE(SUM(VR_DESC_ORIG_PEDIDO), 0) FROM"
                                     " CR_PARCELAS WHERE COD_EMP = ? AND COD_DIV = ? AND BOLID = ?"
                                     " AND VR_DESC_ORIG_PEDIDO > 0"_s,
                                     {pedido_.empresa, l.v("COD_DIV"), l.v("BOLID")})
                              .toDouble();
    if (pedido > 0) {
        out.valor = ArredondaValor(pedido, 2);
    } else {
        const auto r = receivables::SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE(
            db_, pedido_.empresa, l.v("CODIGOCLIENTE").toInt(),
            ArredondaValor(l.n("VALORDOCUMENTO"), 2));
        const double valor = r.PVALOR_DESCONTO;
        const QString tipo = r.PTIPO_INSTRUCAO_DESCONTO.left(1);
        // Only instruction types beginning with "0" or "1" are taken from the contract; others
        // give no discount at all, neither value nor date.
        if (valor <= 0 || (tipo != u"0"_s && tipo != u"1"_s))
            return {};
        out.valor = valor;
    }
    // The days are added, so a limit before the due date needs a negative number: due on 20 March
    // with -5 gives 15 March.
    out.data = l.d("DATAVENCIMENTO").addDays(*dias);
    return out;
}

NotaFiscalRemessa CorridaRemessa::notaFiscal(const LinhaRemessa &l)
{
    NotaFiscalRemessa out;
    if (carteira_->paramBolNf.trimmed() != u"S"_s)
        return out;
    try {
        const db::RowSet nf = receivables::SP_ERP_CR_BOL_PESQ_DADOSNF(
            db_, {.PCOD_EMP = pedido_.empresa,
                  .PCOD_DIV = listaFiliais(pedido_.filiais),
                  .PCOD_BAN = banco(),
                  .PCOD_CAR = codCarteira(),
                  .PTITULO = l.v("NUMERODOCUMENTO").toInt(),
                  .PSERIE = l.s("SERIE"),
                  .PTIPO_PESQ = 1});
        // No invoice is not an error: the title goes out with these fields empty. When several
        // rows come back, the first is used.
        if (nf.isEmpty())
            return out;
        out.chaveAcesso = nf.value(0, u"NFE_CHAVEACESSO"_s).toString().trimmed();
        out.numero = nf.value(0, u"NF"_s).toString().trimmed();
        out.valor = nf.value(0, u"VR_NF"_s).toDouble();
        out.emissao = db::toDate(nf.value(0, u"DT_EMISSAO"_s));
    } catch (const Error &e) {
        // Thrown on rather than swallowed, so a failed lookup stops the whole remittance instead
        // of sending the title without its invoice.
        throw Error(u"Erro ao pesquisar chave de acesso referente ao Boleto emitido! "
                    "Msg.Original: "_s +
                    e.message());
    }
    return out;
}

void CorridaRemessa::abandona()
{
    // Ends the transaction without a commit. Calling it again does nothing, but confirma must not
    // follow, as it uses tx_.
    tx_.reset();
}

void CorridaRemessa::retiraAcentos(const QString &arquivoEscrito, QByteArray &escritos) const
{
    if (carteira_->opcoes.RetiraAcentosArqRemessa()) {
        collection::RetiraAcentosArquivo(arquivoEscrito);
        // The file has just been rewritten, so the bytes in memory no longer match it; emptied,
        // they make confirma read the file again.
        escritos.clear();
    }
}

void CorridaRemessa::marca()
{
    // Only instalments still unremitted are marked: a row another run marked meanwhile stops
    // this one.
    const QDateTime hoje(db::DataServidor(db_).date(), QTime(0, 0));
    for (qsizetype r : marcas_) {
        const LinhaRemessa l = linha(r);
        const int mudou = db_.write(
            u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE COD_EMP = ? AND COD_DIV = ? AND"
            " TITULO = ? AND TIPO = ? AND SERIE = ? AND PARCELA = ? AND DT_GER_ARQ_REM IS NULL"_s,
            {hoje, pedido_.empresa, l.v("COD_DIV"), l.v("NUMERODOCUMENTO"), l.v("TIPO"),
             l.v("SERIE"), l.v("NUMPARCELA")});
        // Exactly one row must change. Zero means that the instalment is already marked or its key
        // is gone; the throw then abandons the marks made earlier in the loop as well.
        if (mudou != 1)
            throw Error(u"A parcela %1/%2 já consta em outro arquivo de remessa."_s.arg(
                l.s("NUMERODOCUMENTO"), l.s("NUMPARCELA")));
    }
    // Zero means that the portfolio keeps no sequence. Otherwise the file carries the number read
    // in abre, and the lock taken there is still held here.
    if (carteira_->seqRemessa != 0)
        collection::AlocaSequenciaRemessa(db_, pedido_.empresa, banco(), codCarteira());
}

// For a file already on disk: the accents go first, so the audit copy taken in confirma matches
// the file that is sent.
QString CorridaRemessa::conclui(const QString &arquivoEscrito, QByteArray escritos)
{
    retiraAcentos(arquivoEscrito, escritos);
    marca();
    return confirma(arquivoEscrito, std::move(escritos));
}

QString CorridaRemessa::concluiAoLado(const std::function<OpcoesRemessa::GravaArquivo()> &monta)
{
    // The engine's records (a fifth of the run) take no connection: they overlap the marks,
    // which wait on the database. The file itself is written here, after them: written beside
    // the marks, its 16 MB took twice as long. Without a thread to be had, the records are
    // composed after the marks, at get().
    std::future<OpcoesRemessa::GravaArquivo> montado =
        std::async(std::launch::async | std::launch::deferred, monta);
    try {
        marca();
    } catch (...) {
        // the records' own failure first, as when the file was written before the marks
        montado.get();
        // Reached only when the records were composed without error; the failure of the marks is
        // then the one reported.
        throw;
    }
    // get() hands over a function, and the second pair of parentheses calls it: the file is
    // written on this thread and gives its path and bytes.
    auto [arquivo, bytes] = montado.get()();
    retiraAcentos(arquivo, bytes);
    return confirma(arquivo, std::move(bytes));
}

QString CorridaRemessa::confirma(const QString &arquivoEscrito, QByteArray escritos)
{
    const QString final = QDir(pasta_).filePath(QFileInfo(arquivoEscrito).fileName());
    QByteArray bytes = std::move(escritos);
    // The bytes in memory are trusted only when their length equals the file's. A change that
    // keeps the length, such as a one-byte "ã" turned into "a", would pass unnoticed, which is why
    // the steps that alter the file empty the buffer themselves.
    if (bytes.isEmpty() || QFileInfo(arquivoEscrito).size() != bytes.size()) {
        QFile arquivo(arquivoEscrito);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Error(u"Não foi possível ler o arquivo %1."_s.arg(arquivoEscrito));
        bytes = arquivo.readAll();
    }
    if (opcoes_.auditoria && !bytes.isEmpty()) {
        AuditoriaRemRet a;
        a.codEmp = pedido_.empresa;
        a.codDiv = pedido_.filialAuditoria;
        a.codUsr = pedido_.usuario;
        a.dir = final;
        // Counts boletos, not instalments: three instalments on two boletos give 2.
        a.qtdBol = titulos_;
        a.tipo = u"REM"_s;
        a.arquivo = bytes;
        collection::GravaAuditoriaRemRet(db_, a);
    }
    // Last, after the audit record, so the marks, the sequence and the audit stand or fall
    // together.
    tx_->commit();
    return final;
}

ResultadoRemessaEscritural RodaRemessa(db::Database &db, collection::MotorBoleto &motor,
                                       const PedidoRemessaEscritural &pedido,
                                       const OpcoesRemessa &opcoes)
{
    ResultadoRemessaEscritural r;
    if (!motor.Instalado()) {
        MensagemSistema(collection::msgMotorNaoInstalado(motor.Nome()), u"E"_s);
        return r;
    }
    if (opcoes.recusa) {
        if (const std::optional<QString> recusa = opcoes.recusa(db, pedido)) {
            MensagemSistema(*recusa, u"E"_s);
            return r;
        }
    }
    // Puts the caller's batch back, or empties the engine, on every way out from here. Declared
    // before c, it runs after c is destroyed. The earlier returns leave the batch as it was.
    struct Devolve {
        collection::MotorBoleto &motor;
        std::optional<collection::BoletoLote> antes;
        ~Devolve()
        {
            if (antes)
                motor.Lote() = std::move(*antes);
            else
                motor.LimpaLista();
        }
    } devolve{motor, opcoes.devolveLote ? std::optional(motor.Lote()) : std::nullopt};
    motor.LimpaLista();
    CorridaRemessa c(db, pedido, opcoes);
    if (!c.confereFiliais(r))
        return r;
    try {
        if (!c.abre(r))
            return r;
        if (!opcoes.preenche(c, motor)) {
            // The callback declined to go on. Its notice was put off until now, so that it shows
            // with the transaction already ended.
            c.abandona();
            if (!c.avisoAdiado().isEmpty())
                MensagemSistema(c.avisoAdiado(), u"I"_s);
            return r;
        }
        const int numero = c.carteira().seqRemessa;
        // A callback that works on the finished file needs it before the marks, so it rules out
        // composing the records beside them.
        if (opcoes.montaAoLado && !opcoes.aposArquivo) {
            r.arquivo = c.concluiAoLado(
                [&opcoes, &motor, numero] { return opcoes.montaAoLado(motor, numero); });
        } else {
            const QString escrito = motor.GerarRemessa(numero);
            QByteArray escritos = motor.TomaArquivoRemessa();
            if (opcoes.aposArquivo) {
                opcoes.aposArquivo(c);
                // The callback may have changed the file, so the audit copy has to come from disk.
                escritos.clear();
            }
            r.arquivo = c.conclui(escrito, std::move(escritos));
        }
        r.titulos = c.titulos();
        r.deixados = c.deixados();
    } catch (const Error &e) {
        // Undoes the run before the message opens. Only Error is caught; another exception passes
        // on, and c's destructor lets go of the transaction.
        c.abandona();
        MensagemSistema(opcoes.prefixoErro + e.message(), u"E"_s);
        return r;
    }
    // Set only once the commit is through; the message below stands outside the try, so a failure
    // in it is not reported as a failed remittance.
    r.parada = ResultadoRemessaEscritural::Parada::Nenhuma;
    MensagemSistema(opcoes.mensagemFim ? opcoes.mensagemFim(c)
                                       : u"Arquivo de remessa gerado com sucesso!"_s,
                    u"I"_s);
    return r;
}

} // namespace tarvo::receivables
