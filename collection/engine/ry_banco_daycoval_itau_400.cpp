// Daycoval CNAB 400 (Itau model): header, title and invoice records, trailer, and the return.
#include "collection/engine/ry_banco_daycoval_itau.h"

#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/ry_layout_comum.h"

#include "framework/core/errors.h"
#include "framework/records/record_builder.h"
#include "framework/records/record_reader.h"

namespace tarvo::collection::engine {

using namespace records;

namespace {

const RecordLayout &header400()
{
    static const RecordLayout l(QStringLiteral("Daycoval 400 header"), 400,
        {fixed(1, 11, "01REMESSA01"), fixed(12, 15, "COBRANCA"), alpha("CodigoCedente", 27, 12),
         blanks(39, 8), alpha("Nome", 47, 30), fixed(77, 3, "707"), fixed(80, 15, "BANCO DAYCOVAL"),
         date("Data", 95, 6, "ddmmyy"), blanks(101, 294), numeric("Sequencia", 395, 6)}, Coverage::Exact, true);
    return l;
}

const RecordLayout &detalhe400()
{
    static const RecordLayout l(QStringLiteral("Daycoval 400 detalhe"), 400,
        {fixed(1, 1, "1"), alpha("TipoInscricao", 2, 2), numeric("CNPJCPF", 4, 14),
         alpha("CodigoCedente", 18, 20), alpha("SeuNumero", 38, 25), numeric("NossoNumero", 63, 8),
         zeros(71, 5), numeric("NossoNumeroBanco", 76, 8), blanks(84, 24), alpha("Emissao", 108, 1),
         alpha("Instrucao", 109, 2), alpha("NumeroDocumento", 111, 10).right(),
         date("Vencimento", 121, 6, "ddmmyy"), decimal("ValorDocumento", 127, 13, 2),
         fixed(140, 3, "707"), zeros(143, 5), alpha("Especie", 148, 2), fixed(150, 1, "N"),
         date("DataDocumento", 151, 6, "ddmmyy"), fixed(157, 2, "00"), fixed(159, 2, "00"),
         zeros(161, 13), date("DataDesconto", 174, 6, "ddmmyy"), decimal("ValorDesconto", 180, 13, 2),
         zeros(193, 26), alpha("TipoSacado", 219, 2), numeric("CNPJCPFSacado", 221, 14),
         alpha("NomeSacado", 235, 30), blanks(265, 10), alpha("Endereco", 275, 40),
         alpha("Bairro", 315, 12), alpha("CEP", 327, 8).zeros(), alpha("Cidade", 335, 15),
         alpha("UF", 350, 2), alpha("Avalista", 352, 30), blanks(382, 10), fixed(392, 2, "00"),
         fixed(394, 1, "0"), numeric("Sequencia", 395, 6)}, Coverage::Exact, true);
    return l;
}

const RecordLayout &notaFiscal400()
{
    static const RecordLayout l(QStringLiteral("Daycoval 400 nota fiscal"), 400,
        {fixed(1, 1, "4"), alpha("NumeroNF", 2, 15), decimal("ValorNF", 17, 13, 2),
         alpha("DataEmissaoNF", 30, 8), alpha("ChaveNFe", 38, 44), blanks(82, 313),
         numeric("Sequencia", 395, 6)}, Coverage::Exact, true);
    return l;
}

const RecordLayout &trailer400()
{
    static const RecordLayout l(QStringLiteral("Daycoval 400 trailer"), 400,
        {fixed(1, 1, "9"), blanks(2, 393), numeric("Sequencia", 395, 6)}, Coverage::Exact, true);
    return l;
}

QString tipoPessoa(TRyPessoa p)
{
    switch (p) {
    case TRyPessoa::RypFisica: return QStringLiteral("01");
    case TRyPessoa::RypJuridica: return QStringLiteral("02");
    case TRyPessoa::RypOutras: return QStringLiteral("03");
    }
    return QStringLiteral("03");
}

QString especie(const QString &especieDoc)
{
    const QString e = especieDoc.toUpper();
    if (e == u"DM") return QStringLiteral("01");
    if (e == u"NP") return QStringLiteral("02");
    if (e == u"NS") return QStringLiteral("03");
    if (e == u"RC") return QStringLiteral("05");
    if (e == u"DS") return QStringLiteral("09");
    return EspecieSemCodigo(especieDoc);
}

qint64 valor(Currency c) { return std::max<qint64>(c.raw, 0); }

} // namespace

void TRyBancoDaycovalItau::GerarRemessa400(int, TRyLinhas &linhas)
{
    const TRyCedente &c = Boleto().Cedente();
    // the header's twelve positions name the company: a longer code cut would name another
    if (TamanhoTexto(c.CodigoCedente.trimmed()) > 12)
        CampoNumerico(QStringLiteral("Código do beneficiário"), c.CodigoCedente, 12, true);
    RecordBuilder h(header400());
    h.text("CodigoCedente", c.CodigoCedente).text("Nome", c.Nome).date("Data", Boleto().today())
        .number("Sequencia", linhas.size() + 1);
    linhas << h.record();
}

void TRyBancoDaycovalItau::DetalheRemessa400(TRyTitulo &t, TRyLinhas &linhas)
{
    const TRyCedente &c = Boleto().Cedente();
    const TRySacado &s = t.Sacado;
    RecordBuilder d(detalhe400());
    d.text("TipoInscricao", c.TipoInscricao == TRyPessoa::RypFisica ? QStringLiteral("01") : QStringLiteral("02"))
        .digits("CNPJCPF", SomenteDigitos(c.CNPJCPF()))
        .text("CodigoCedente", c.CodigoCedente)
        .text("SeuNumero", t.SeuNumero)
        .digits("NossoNumero", t.NossoNumero())
        .digits("NossoNumeroBanco", t.NossoNumero())
        .text("Emissao", c.ResponEmissao == TRyResponEmissao::RytbCliEmite ? QStringLiteral("4") : QStringLiteral("3"))
        .text("Instrucao", CodigoInstrucaoDaycoval(t.Ocorrencia.Tipo))
        .text("NumeroDocumento", t.SeuNumero)
        .date("Vencimento", t.Vencimento)
        .decimal("ValorDocumento", valor(t.ValorDocumento), 4)
        .text("Especie", especie(t.EspecieDoc))
        .date("DataDocumento", t.DataDocumento)
        .date("DataDesconto", t.DataDesconto)
        .decimal("ValorDesconto", valor(t.ValorDesconto), 4)
        .text("TipoSacado", tipoPessoa(s.Pessoa))
        .digits("CNPJCPFSacado", SomenteDigitos(s.CNPJCPF))
        .text("NomeSacado", s.NomeSacado)
        .text("Endereco", s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento)
        .text("Bairro", s.Bairro)
        .text("CEP", CepSacado(s))
        .text("Cidade", s.Cidade)
        .text("UF", s.UF)
        .text("Avalista", s.NomeAvalista())
        .number("Sequencia", linhas.size() + 1);
    linhas << d.record();
}

void TRyBancoDaycovalItau::ComplementoRemessa400(TRyTitulo &t, TRyLinhas &linhas)
{
    // a title without invoice keeps the bank's empty date, 30/12/1899
    const QString emissao = t.DataEmissaoNF.isValid() ? t.DataEmissaoNF.toString(QStringLiteral("ddMMyyyy"))
                                                      : QStringLiteral("30121899");
    RecordBuilder r(notaFiscal400());
    r.text("NumeroNF", t.NumeroNF)
        .decimal("ValorNF", valor(t.ValorNF), 4)
        .text("DataEmissaoNF", emissao)
        .text("ChaveNFe", ChaveNFeTitulo(t, QStringLiteral("ChaveNFe")))
        .number("Sequencia", linhas.size() + 1);
    linhas << r.record();
}

void TRyBancoDaycovalItau::TrailerRemessa400(TRyLinhas &linhas)
{
    RecordBuilder tr(trailer400());
    tr.number("Sequencia", linhas.size() + 1);
    linhas << tr.record();
}

namespace {

const RecordLayout &retornoHeader400()
{
    static const RecordLayout l(QStringLiteral("Daycoval 400 retorno, header"), 400,
        {alpha("CodigoEmpresa", 27, 12), alpha("NomeEmpresa", 47, 30), alpha("Banco", 77, 3),
         date("Data", 95, 6, "ddmmyy"), numeric("NumeroArquivo", 109, 5)},
        Coverage::GapsAreFiller);
    return l;
}

const RecordLayout &retornoDetalhe400()
{
    static const RecordLayout l(QStringLiteral("Daycoval 400 retorno, detalhe"), 400,
        {alpha("SeuNumero", 38, 25), numeric("NossoNumero", 95, 8), alpha("Carteira", 108, 1),
         numeric("Ocorrencia", 109, 2), date("DataOcorrencia", 111, 6, "ddmmyy"),
         alpha("NumeroDocumento", 117, 10), date("Vencimento", 147, 6, "ddmmyy"),
         decimal("ValorDocumento", 153, 13, 2), decimal("ValorTarifa", 176, 13, 2),
         decimal("ValorIOF", 215, 13, 2), decimal("ValorAbatimento", 228, 13, 2),
         decimal("ValorDesconto", 241, 13, 2), decimal("ValorPago", 254, 13, 2),
         decimal("ValorMoraJuros", 267, 13, 2), alpha("Motivo", 378, 2)},
        Coverage::GapsAreFiller);
    return l;
}

} // namespace

void TRyBancoDaycovalItau::LerRetorno400(const TRyLinhas &linhas)
{
    TRyBoleto &b = Boleto();
    TRyCedente &c = b.Cedente();
    Numero = 707;
    Nome = QStringLiteral("Banco Daycoval");
    const RecordReader h(retornoHeader400(), linhas.first(), 1, b.CodificacaoRetorno);
    bool ok = false;
    const int banco = h.trimmed("Banco").toInt(&ok);
    if (!ok || banco != 707)
        throw Error(TextoMensagem(b.NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno do ") + Nome));
    const QString codigoEmpresa = h.trimmed("CodigoEmpresa");
    const QString nomeEmpresa = h.trimmed("NomeEmpresa");
    b.NumeroArquivo = int(h.number("NumeroArquivo"));
    b.DataArquivo = h.date("Data");

    // the registration type of the first detail (the trailer's blanks when there is none)
    const QByteArray segunda = linhas.size() > 1 ? linhas[1] : QByteArray();
    const int tipoInscricao = QString::fromLatin1(segunda.mid(1, 2)).toInt();
    const QString documento = QString::fromLatin1(tipoInscricao == 1 ? segunda.mid(6, 11) : segunda.mid(3, 14));
    if (!b.LeCedenteRetorno && codigoEmpresa != CompletaEsquerda(c.CodigoCedente, 12, u'0'))
        throw Error(TextoMensagem(QStringLiteral("Código da Empresa do arquivo inválido.")));
    c.TipoInscricao = tipoInscricao == 1 ? TRyPessoa::RypFisica : TRyPessoa::RypJuridica;
    if (b.LeCedenteRetorno) {
        c.SetCNPJCPF(documento);
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nomeEmpresa;
    }
    b.ListadeBoletos.Clear();

    for (qsizetype n = 1; n + 1 < linhas.size(); ++n) {
        if (linhas[n].at(0) != '1')
            continue;
        const RecordReader r(retornoDetalhe400(), linhas[n], int(n + 1), b.CodificacaoRetorno);
        TRyTitulo &t = b.AdicionaTitulo();
        t.SeuNumero = r.text("SeuNumero");
        t.SetNossoNumero(r.digits("NossoNumero"));
        t.SetCarteira(r.text("Carteira"));
        t.Ocorrencia.Tipo = CodigoParaOcorrencia(int(r.number("Ocorrencia")));
        t.DataOcorrencia = r.date("DataOcorrencia");
        t.NumeroDocumento = r.text("NumeroDocumento");
        if (linhas[n].mid(146, 2) != "00")
            t.Vencimento = r.date("Vencimento");
        t.ValorDocumento = ValorRetorno(r, "ValorDocumento");
        t.ValorDespesaCobranca = ValorRetorno(r, "ValorTarifa");
        t.ValorIOF = ValorRetorno(r, "ValorIOF");
        t.ValorAbatimento = ValorRetorno(r, "ValorAbatimento");
        t.ValorDesconto = ValorRetorno(r, "ValorDesconto");
        t.ValorRecebido = ValorRetorno(r, "ValorPago");
        t.ValorMoraJuros = ValorRetorno(r, "ValorMoraJuros");
        const QString motivo = r.trimmed("Motivo");
        if (!motivo.isEmpty()) {
            t.MotivosRejeicao << motivo;
            t.DescricoesMotivoRejeicao << DescricaoRejeicaoTexto(t.Ocorrencia.Tipo, motivo);
        }
    }
}

} // namespace tarvo::collection::engine
