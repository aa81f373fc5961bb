// FIDC on Bradesco: the occurrence and reject-reason tables and the CNAB 400 and 240 returns.
#include "collection/engine/ry_banco_fidc_bradesco.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_layout_comum.h"
#include "collection/engine/ry_cnab240_retorno.h"

#include "framework/core/errors.h"
#include "framework/records/record_reader.h"

namespace tarvo::collection::engine {

using namespace records;
using namespace oc;

namespace {

// One row serves three lookups: code to type, type to code and code to text.
struct OcorrenciaFidc {
    int codigo;
    TRyTipoOcorrencia tipo;
    // Points to a string literal, so there is nothing to free. The text carries its own code in
    // front and is shown unchanged.
    const char16_t *texto;
};

// Codes are unique but types are not: 3 and 99 both mean a refused entry. The search by type stops
// at the first match, so row 3 must stay ahead of row 99 for that type to give 03.
constexpr OcorrenciaFidc kOcorrencias[] = {
    {2, ocRetornoRegistroConfirmado, u"02-Entrada Confirmada"},
    {3, ocRetornoRegistroRecusado, u"03-Entrada Rejeitada"},
    {6, ocRetornoLiquidado, u"06-Liquidação normal"},
    {9, ocRetornoBaixadoViaArquivo, u"09-Baixado Automaticamente via Arquivo"},
    {10, ocRetornoBaixadoInstAgencia, u"10-Baixado conforme instruções da Agência"},
    {11, ocRetornoTituloEmSer, u"11-Em Ser - Arquivo de Títulos pendentes"},
    {12, ocRetornoAbatimentoConcedido, u"12-Abatimento Concedido"},
    {13, ocRetornoAbatimentoCancelado, u"13-Abatimento Cancelado"},
    {14, ocRetornoVencimentoAlterado, u"14-Vencimento Alterado"},
    {15, ocRetornoLiquidadoEmCartorio, u"15-Liquidação em Cartório"},
    {16, ocRetornoTituloPagoEmCheque, u"16-Titulo Pago em Cheque - Vinculado"},
    {17, ocRetornoLiquidadoAposBaixa, u"17-Liquidação após baixa ou Título não registrado"},
    {18, ocRetornoAcertoDepositaria, u"18-Acerto de Depositária"},
    {19, ocRetornoRecebimentoInstrucaoProtestar, u"19-Confirmação Recebimento Instrução de Protesto"},
    {20, ocRetornoRecebimentoInstrucaoSustarProtesto, u"20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, ocRetornoAcertoControleParticipante, u"21-Acerto do Controle do Participante"},
    {22, ocRetornoTituloPagamentoCancelado, u"22-Titulo com Pagamento Cancelado"},
    {23, ocRetornoEntradaEmCartorio, u"23-Entrada do Título em Cartório"},
    {24, ocRetornoEntradaRejeitadaCEPIrregular, u"24-Entrada rejeitada por CEP Irregular"},
    {27, ocRetornoBaixaRejeitada, u"27-Baixa Rejeitada"},
    {28, ocRetornoDebitoTarifas, u"28-Débito de tarifas/custas"},
    {29, ocRetornoOcorrenciasDoSacado, u"29-Ocorrências do Sacado"},
    {30, ocRetornoAlteracaoOutrosDadosRejeitada, u"30-Alteração de Outros Dados Rejeitados"},
    {32, ocRetornoInstrucaoRejeitada, u"32-Instrução Rejeitada"},
    {33, ocRetornoConfirmacaoAlteracaoOutrosDados, u"33-Confirmação Pedido Alteração Outros Dados"},
    {34, ocRetornoRetiradoDeCartorio, u"34-Retirado de Cartório e Manutenção Carteira"},
    {35, ocRetornoDesagendamentoDebitoAutomatico, u"35-Desagendamento do débito automático"},
    {99, ocRetornoRegistroRecusado, u"03-Entrada Rejeitada"},
};

// The reasons whose texts are known, by occurrence type; the others read " - Outros Motivos".
struct MotivoFidc {
    // The type is half of the key, since the same number means different things under different
    // occurrences: 15 is a deleted title under a branch write-off and payment by cheque under a
    // settlement.
    TRyTipoOcorrencia tipo;
    int codigo;
    const char16_t *texto;
};

// A row for reason 0 matters for the occurrences in which listaMotivo lists a first zero as a real
// reason; without it that zero would read as another reason.
constexpr MotivoFidc kMotivos[] = {
    {ocRetornoAlteracaoOutrosDadosRejeitada, 1, u"01-Código do Banco inválido"},
    {ocRetornoAlteracaoOutrosDadosRejeitada, 8, u"08-Nosso número inválido"},
    {ocRetornoBaixadoInstAgencia, 0, u"00-Baixado conforme instrucoes na agencia"},
    {ocRetornoBaixadoInstAgencia, 14, u"14-Titulo protestado"},
    {ocRetornoBaixadoInstAgencia, 15, u"15-Titulo excluido"},
    {ocRetornoBaixadoInstAgencia, 16, u"16-Titulo baixado pelo banco por decurso de prazo"},
    {ocRetornoBaixadoInstAgencia, 20, u"20-Titulo baixado e transferido para desconto"},
    {ocRetornoBaixadoViaArquivo, 0, u"00-Ocorrencia aceita"},
    {ocRetornoBaixadoViaArquivo, 10, u"10=Baixa comandada pelo cliente"},
    {ocRetornoDebitoTarifas, 2, u"02-Tarifa de permanência título cadastrado"},
    {ocRetornoDebitoTarifas, 4, u"04-Tarifa de protesto"},
    {ocRetornoDebitoTarifas, 110, u"110-Tarifa reg/pagto Bradesco Expresso"},
    {ocRetornoDesagendamentoDebitoAutomatico, 81, u"81-Tentativas esgotadas, baixado"},
    {ocRetornoDesagendamentoDebitoAutomatico, 82, u"82-Tentativas esgotadas, pendente"},
    {ocRetornoDesagendamentoDebitoAutomatico, 83, u"83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {ocRetornoDesagendamentoDebitoAutomatico, 84, u"84-Cancelado pelo sacado e baixado, conforme negociação"},
    {ocRetornoEntradaRejeitadaCEPIrregular, 48, u"48-CEP invalido"},
    {ocRetornoLiquidado, 0, u"00-Titulo pago com dinheiro"},
    {ocRetornoLiquidado, 15, u"15-Titulo pago com cheque"},
    {ocRetornoLiquidado, 42, u"42-Rateio nao efetuado"},
    {ocRetornoLiquidadoAposBaixa, 0, u"00-Pago com dinheiro"},
    {ocRetornoLiquidadoAposBaixa, 15, u"15-Pago com cheque"},
    {ocRetornoLiquidadoEmCartorio, 0, u"00-Pago com dinheiro"},
    {ocRetornoLiquidadoEmCartorio, 15, u"15-Pago com cheque"},
    {ocRetornoOcorrenciasDoSacado, 78, u"78-Sacado alega que faturamento e indevido"},
    {ocRetornoOcorrenciasDoSacado, 116, u"116-Sacado aceita/reconhece o faturamento"},
    {ocRetornoRegistroConfirmado, 0, u"00-Ocorrencia aceita"},
};

// Takes the code as text so that reasons made of letters can use it too.
QString semMotivo(const QString &codigo) { return codigo + QStringLiteral(" - Outros Motivos"); }

} // namespace

// A code outside the table, zero included, becomes the type for other occurrences, so an unknown
// code does not stop the reading of a return.
TRyTipoOcorrencia TRyBancoFidcBradesco::CodigoParaOcorrencia(int codigo)
{
    for (const OcorrenciaFidc &o : kOcorrencias)
        if (o.codigo == codigo)
            return o.tipo;
    return ocRetornoOutrasOcorrencias;
}

// Gives the first row of the type, so a refused entry is 03 even when it was read from code 99. A
// type with no row gives 02.
QString TRyBancoFidcBradesco::OcorrenciaParaCodigo(TRyTipoOcorrencia tipo)
{
    for (const OcorrenciaFidc &o : kOcorrencias)
        if (o.tipo == tipo)
            return InteiroComZeros(o.codigo, 2);
    return QStringLiteral("02");
}

// Goes through the code instead of searching by type, so the description agrees with what
// OcorrenciaParaCodigo answers: a refused entry gives 03, then the text of row 3.
QString TRyBancoFidcBradesco::DescricaoOcorrencia(TRyTipoOcorrencia tipo)
{
    const int codigo = OcorrenciaParaCodigo(tipo).toInt();
    for (const OcorrenciaFidc &o : kOcorrencias)
        if (o.codigo == codigo)
            return QString::fromUtf16(o.texto);
    return {};
}

// Both the type and the number must match. Reason 7 under a type that has no row for it reads "07
// - Outros Motivos".
QString TRyBancoFidcBradesco::DescricaoRejeicao(TRyTipoOcorrencia tipo, int motivo)
{
    for (const MotivoFidc &m : kMotivos)
        if (m.tipo == tipo && m.codigo == motivo)
            return QString::fromUtf16(m.texto);
    return semMotivo(InteiroComZeros(motivo, 2));
}

// Adds at most one entry to the title's reasons and one to their descriptions, in step, so that
// the same index in both lists speaks of the same reason. The caller must have set the title's
// occurrence type first, because the description is looked up by it.
void TRyBancoFidcBradesco::listaMotivo(TRyTitulo &t, int ocorrencia, const QString &motivo, bool primeira)
{
    const QString codigo = motivo.trimmed();
    // a reason of letters is listed as it came, not a reason to drop the whole file
    if (!codigo.isEmpty() && !TextoSoDigitos(codigo)) {
        // The field is kept untrimmed here; trimming serves only for the test.
        t.MotivosRejeicao << motivo;
        t.DescricoesMotivoRejeicao << semMotivo(motivo);
        return;
    }
    // An empty field converts to 0 and from here on is handled like 00.
    const int valor = codigo.toInt();
    // In these six occurrences a zero in first place says something, and kMotivos has a row 0 for
    // the type of each. Occurrence 06 with 00 is thus listed as "00-Titulo pago com dinheiro",
    // while under 12 the same 00 means no reason.
    const bool sempre = primeira && TextoNaLista(InteiroComZeros(ocorrencia, 2),
        {QStringLiteral("02"), QStringLiteral("06"), QStringLiteral("09"), QStringLiteral("10"),
         QStringLiteral("15"), QStringLiteral("17")});
    // A zero after the first reason is just an unused field and adds nothing, whatever the
    // occurrence.
    if (sempre || valor != 0) {
        t.MotivosRejeicao << CompletaZerosEsquerda(codigo, 2);
        t.DescricoesMotivoRejeicao << DescricaoRejeicao(t.Ocorrencia.Tipo, valor);
    } else if (primeira) {
        // Reached when the first reason is zero in the other occurrences, so the title still gets
        // an entry saying there is none.
        t.MotivosRejeicao << QStringLiteral("00");
        t.DescricoesMotivoRejeicao << QStringLiteral("Sem Motivo");
    }
}

namespace {

const RecordLayout &retornoHeader400()
{
    // Lists just the fields the reader uses; the gaps between them are declared as filler. The
    // header gives the company's code and name but not its document, which is taken from the first
    // detail record.
    static const RecordLayout l(QStringLiteral("FIDC Bradesco 400 retorno, header"), 400,
        {alpha("CodigoEmpresa", 27, 20), alpha("Nome", 47, 30), alpha("Banco", 77, 3),
         date("Data", 95, 6, "ddmmyy"), numeric("NumeroArquivo", 109, 5),
         date("DataCredito", 380, 6, "ddmmyy")},
        Coverage::GapsAreFiller);
    return l;
}

const RecordLayout &retornoDetalhe400()
{
    // The positions are those of the return and differ from the remittance: the branch has four
    // characters from 26 here, against five from 25 there. The reasons are alpha because they may
    // hold letters, and the five of them sit side by side from 319 to 328.
    static const RecordLayout l(QStringLiteral("FIDC Bradesco 400 retorno, detalhe"), 400,
        {alpha("TipoInscricao", 2, 2), alpha("Documento", 4, 14), alpha("Carteira", 22, 3),
         alpha("Agencia", 26, 4), alpha("Conta", 30, 7), alpha("ContaDigito", 37, 1),
         alpha("SeuNumero", 38, 25), numeric("NossoNumero", 71, 11), numeric("Ocorrencia", 109, 2),
         date("DataOcorrencia", 111, 6, "ddmmyy"), alpha("NumeroDocumento", 117, 10),
         date("Vencimento", 147, 6, "ddmmyy"), decimal("ValorDocumento", 153, 13, 2),
         decimal("ValorDespesaCobranca", 176, 13, 2), decimal("ValorOutrasDespesas", 189, 13, 2),
         decimal("ValorIOF", 215, 13, 2), decimal("ValorAbatimento", 228, 13, 2),
         decimal("ValorDesconto", 241, 13, 2), decimal("ValorRecebido", 254, 13, 2),
         decimal("ValorMoraJuros", 267, 13, 2), decimal("ValorOutrosCreditos", 280, 13, 2),
         alpha("MotivoProtesto", 295, 1), date("DataCredito", 296, 6, "ddmmyy"),
         alpha("Motivo1", 319, 2), alpha("Motivo2", 321, 2), alpha("Motivo3", 323, 2),
         alpha("Motivo4", 325, 2), alpha("Motivo5", 327, 2)},
        Coverage::GapsAreFiller);
    return l;
}

// Field names shared by the 400 detail and the 240 segment T, so both layouts must keep them. The
// order counts, since listaMotivo treats the first reason differently.
constexpr std::string_view kMotivos5[] = {"Motivo1", "Motivo2", "Motivo3", "Motivo4", "Motivo5"};

} // namespace

// Checks the bank and the company against the header, takes the company's data from the first
// detail when asked to, then rebuilds the title list from the type 1 records. The list is cleared
// only after those checks, so a file refused by them leaves the earlier titles in place. The line
// list must not be empty.
void TRyBancoFidcBradesco::LerRetorno400(const TRyLinhas &linhas)
{
    TRyBoleto &b = Boleto();
    TRyCedente &c = b.Cedente();
    // Line numbers given to the readers start at 1, so index n is passed as n + 1.
    const RecordReader h(retornoHeader400(), linhas.first(), 1, b.CodificacaoRetorno);
    // The comparison is with the bank currently set in Numero, which need not be Bradesco's.
    if (h.text("Banco").toInt() != Numero)
        throw Error(TextoMensagem(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + Nome));
    const QString codigoEmpresa = h.trimmed("CodigoEmpresa");
    b.NumeroArquivo = int(h.number("NumeroArquivo"));
    b.DataArquivo = h.date("Data");
    b.DataCreditoLanc = h.date("DataCredito");
    // The stored code is padded to the field's 20 positions before comparing, so 123 matches a
    // field of seventeen zeros and 123. When the company is to be read from the file there is
    // nothing to compare with.
    if (!b.LeCedenteRetorno && CompletaZerosEsquerda(c.CodigoCedente, 20) != codigoEmpresa)
        throw Error(TextoMensagem(QStringLiteral("Código da Empresa do arquivo inválido")));
    // The company's document, branch and account come only with a detail record, so a file without
    // titles leaves them as they were.
    if (linhas.size() >= 2 && linhas[1].at(0) == '1') {
        const RecordReader p(retornoDetalhe400(), linhas[1], 2, b.CodificacaoRetorno);
        const bool fisica = p.text("TipoInscricao").toInt() == 11;
        c.TipoInscricao = fisica ? TRyPessoa::RypFisica : TRyPessoa::RypJuridica;
        if (b.LeCedenteRetorno) {
            // The field has 14 positions and a CPF 11 digits, so the first three are dropped:
            // 00012345678901 becomes 12345678901.
            const QString documento = fisica ? p.text("Documento").mid(3) : p.text("Documento");
            // Only the document is guarded: if it is refused, the code, name, branch and account
            // below are still taken from the file.
            try {
                c.SetCNPJCPF(documento);
            } catch (const Error &) {
                // another company's document that does not validate keeps the old one
            }
            c.CodigoCedente = codigoEmpresa;
            c.Nome = h.trimmed("Nome");
            c.SetAgencia(p.trimmed("Agencia"));
            // The detail layout has no field for the branch's digit, so it is set to 0 instead of
            // keeping that of the previous branch.
            c.AgenciaDigito = QStringLiteral("0");
            c.SetConta(p.trimmed("Conta"));
            c.ContaDigito = p.text("ContaDigito");
        }
    }
    // Reading replaces the titles, and does not add to those already there.
    b.ListadeBoletos.Clear();
    // Starts after the header and stops before the last line, which is taken to be the trailer. A
    // list of two lines yields no titles.
    for (qsizetype n = 1; n + 1 < linhas.size(); ++n) {
        if (linhas[n].at(0) != '1')
            continue;
        const RecordReader r(retornoDetalhe400(), linhas[n], int(n + 1), b.CodificacaoRetorno);
        TRyTitulo &t = b.AdicionaTitulo();
        t.SetCarteira(r.text("Carteira"));
        t.SeuNumero = r.text("SeuNumero");
        t.SetNossoNumero(r.digits("NossoNumero"));
        const int ocorrencia = int(r.number("Ocorrencia"));
        // Must be set before the reasons are listed, as listaMotivo looks up their texts by this
        // type.
        t.Ocorrencia.Tipo = CodigoParaOcorrencia(ocorrencia);
        t.DataOcorrencia = r.date("DataOcorrencia");
        t.NumeroDocumento = r.text("NumeroDocumento");
        // A day of 00 means the bank sent no due date; the field is then not read as a date and
        // the title keeps the value it was created with.
        if (!r.text("Vencimento").startsWith(QStringLiteral("00")))
            t.Vencimento = r.date("Vencimento");
        t.ValorDocumento = ValorRetorno(r, "ValorDocumento");
        t.ValorDespesaCobranca = ValorRetorno(r, "ValorDespesaCobranca");
        t.ValorOutrasDespesas = ValorRetorno(r, "ValorOutrasDespesas");
        t.ValorIOF = ValorRetorno(r, "ValorIOF");
        t.ValorAbatimento = ValorRetorno(r, "ValorAbatimento");
        t.ValorDesconto = ValorRetorno(r, "ValorDesconto");
        t.ValorRecebido = ValorRetorno(r, "ValorRecebido");
        t.ValorMoraJuros = ValorRetorno(r, "ValorMoraJuros");
        t.ValorOutrosCreditos = ValorRetorno(r, "ValorOutrosCreditos");
        const QString credito = r.text("DataCredito");
        // Blanks fail the digit test and 000000 fails the zero test, so neither reaches the date
        // reader. With 050324 both pass and the date is 5 March.
        if (TextoSoDigitos(credito) && credito.toInt() != 0)
            t.DataCredito = r.date("DataCredito");
        // The confirmation of a protest instruction carries its answer as one letter at position
        // 295, and the five reason fields are not read for it. The letter is stored as it came,
        // and only A is described as accepted.
        if (ocorrencia == 19) {
            const QString motivo = r.text("MotivoProtesto");
            t.MotivosRejeicao << motivo;
            t.DescricoesMotivoRejeicao << (motivo == u"A" ? QStringLiteral("A - Aceito")
                                                          : QStringLiteral("D - Desprezado"));
        } else {
            bool primeira = true;
            // The five fields are passed on even when blank, so a record with no reason at all
            // still gets one entry from the first. The flag drops after Motivo1, whether or not
            // that field held anything.
            for (std::string_view campo : kMotivos5) {
                listaMotivo(t, ocorrencia, r.text(campo), primeira);
                primeira = false;
            }
        }
    }
}

namespace {

const RecordLayout &retornoHeader240()
{
    // Unlike the 400 header, this one carries the company's document and its type, so the company
    // can be checked and read without a detail record. The dates here have four-digit years.
    static const RecordLayout l(QStringLiteral("FIDC Bradesco 240 retorno, header"), 240,
        {alpha("Banco", 1, 3), alpha("TipoInscricao", 18, 1), alpha("Documento", 19, 14),
         alpha("Convenio", 33, 20), alpha("Nome", 73, 30), date("Data", 144, 8, "ddmmyyyy"),
         numeric("NumeroArquivo", 158, 6)},
        Coverage::GapsAreFiller);
    return l;
}

const RecordLayout &retornoSegmentoT()
{
    // Amounts are 15 wide here, against 13 in the 400 record, and the portfolio is a single
    // character. The reason fields bear the same names as in the 400 layout, so one loop over
    // kMotivos5 serves both readers.
    static const RecordLayout l(QStringLiteral("FIDC Bradesco 240 retorno, segmento T"), 240,
        {alpha("Ocorrencia", 16, 2), numeric("NossoNumero", 38, 11), alpha("Carteira", 58, 1),
         alpha("NumeroDocumento", 59, 15), date("Vencimento", 74, 8, "ddmmyyyy"),
         decimal("ValorDocumento", 82, 15, 2), alpha("SeuNumero", 106, 25),
         decimal("ValorDespesaCobranca", 199, 15, 2), alpha("Motivo1", 214, 2),
         alpha("Motivo2", 216, 2), alpha("Motivo3", 218, 2), alpha("Motivo4", 220, 2),
         alpha("Motivo5", 222, 2)},
        Coverage::GapsAreFiller);
    return l;
}

} // namespace

// Checks the bank and the company in the header, then walks the detail records: a segment T opens
// a title, and the U after it completes the same one. As in the 400 reader, the list must not be
// empty, and the titles are replaced only once the header has been accepted.
void TRyBancoFidcBradesco::LerRetorno240(const TRyLinhas &linhas)
{
    TRyBoleto &b = Boleto();
    TRyCedente &c = b.Cedente();
    const RecordReader h(retornoHeader240(), linhas.first(), 1, b.CodificacaoRetorno);
    if (h.text("Banco").toInt() != Numero)
        throw Error(TextoMensagem(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + Nome));
    // Both sides are reduced to digits, so a document stored with dots, slash and dash compares
    // equal to the bare digits in the file.
    const QString documento = SomenteDigitos(h.text("Documento"));
    if (!b.LeCedenteRetorno && documento != SomenteDigitos(c.CNPJCPF()))
        throw Error(TextoMensagem(QStringLiteral("CNPJ\\CPF do arquivo inválido")));
    b.DataArquivo = h.date("Data");
    b.NumeroArquivo = int(h.number("NumeroArquivo"));
    // Set from the header in both modes, even when the rest of the company's data is not taken
    // from the file.
    c.TipoInscricao = h.text("TipoInscricao") == u"1" ? TRyPessoa::RypFisica : TRyPessoa::RypJuridica;
    if (b.LeCedenteRetorno) {
        c.Nome = h.trimmed("Nome");
        // An error raised here leaves the method, unlike in the 400 reader, which keeps the old
        // document and goes on. The title list has not been cleared yet at this point.
        c.SetCNPJCPF(documento);
        c.Convenio = h.trimmed("Convenio");
    }
    b.ListadeBoletos.Clear();
    // The title that the next segment belongs to. It stays null until the first T, so a detail
    // record that comes before one is skipped.
    TRyTitulo *atual = nullptr;
    for (qsizetype n = 1; n + 1 < linhas.size(); ++n) {
        // Position 8 holds the record type, and 3 marks a detail; batch headers and trailers are
        // passed over. Indexes count from 0 and layout positions from 1, so index 13 below is the
        // segment letter at position 14.
        if (linhas[n].at(7) != '3')
            continue;
        if (linhas[n].at(13) == 'T') {
            const RecordReader r(retornoSegmentoT(), linhas[n], int(n + 1), b.CodificacaoRetorno);
            TRyTitulo &t = b.AdicionaTitulo();
            // Moved on with each title added, so a following U goes to the newest one.
            atual = &t;
            t.SeuNumero = r.text("SeuNumero");
            t.NumeroDocumento = r.text("NumeroDocumento");
            t.SetCarteira(r.text("Carteira"));
            t.Vencimento = r.date("Vencimento");
            t.ValorDocumento = ValorRetorno(r, "ValorDocumento");
            t.SetNossoNumero(r.digits("NossoNumero"));
            t.ValorDespesaCobranca = ValorRetorno(r, "ValorDespesaCobranca");
            // The field is text, and letters convert to 0, which CodigoParaOcorrencia turns into
            // the type for other occurrences.
            const int ocorrencia = r.text("Ocorrencia").toInt();
            t.Ocorrencia.Tipo = CodigoParaOcorrencia(ocorrencia);
            bool primeira = true;
            for (std::string_view campo : kMotivos5) {
                const QString motivo = r.text(campo);
                // Blank fields are skipped before the flag is touched, so the first reason is the
                // first one filled in, even if it stands in Motivo3. With all five blank nothing
                // is listed, where the 400 reader would add an entry.
                if (motivo.trimmed().isEmpty())
                    continue;
                listaMotivo(t, ocorrencia, motivo, primeira);
                primeira = false;
            }
            // Has to follow SetNossoNumero, since the number is what stands in for an empty
            // document number.
            if (t.NumeroDocumento.trimmed().isEmpty())
                t.NumeroDocumento = t.NossoNumero();
        } else if (atual) {
            // Segment U is read into the title opened by the last T, so the order of the lines is
            // the only link between the two.
            LerSegmentoU240(RecordReader(RetornoSegmentoU240(), linhas[n], int(n + 1), b.CodificacaoRetorno), *atual);
        }
    }
    TamanhoMaximoNossoNum = 10;
}

} // namespace tarvo::collection::engine
