#include "collection/remessa_escritural.h"

#include "collection/engine/ry_boleto_tipos.h"
#include "collection/engine/ry_titulo.h"
#include "collection/motor_boleto.h"
#include "collection/motor_ry_boleto.h"
#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "collection/boleto_numeros.h"
#include "collection/geracao_remessa.h"
#include "collection/remessa_acbr.h"

#include <memory>
#include <utility>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
namespace engine = collection::engine;
using collection::BoletoBanco;
using collection::BoletoCedente;
using collection::BoletoLote;
using collection::BoletoTitulo;
using collection::MotorBoleto;
using collection::OpcoesCarteira;

namespace {

BoletoLote::Layout layoutRemessa(const QString &layout)
{
    if (const std::optional<engine::TRyLayoutRemessa> l = LayoutRemessaRy(layout)) {
        switch (*l) {
        case engine::TRyLayoutRemessa::Ryc240:
            return BoletoLote::Layout::c240;
        case engine::TRyLayoutRemessa::Ry444:
            return BoletoLote::Layout::c444;
        case engine::TRyLayoutRemessa::Ryc400:
            return BoletoLote::Layout::c400;
        }
    }
    // No layout of the engine writes it (Banco do Brasil's CBR641): nothing is written.
    throw Error(u"Layout de arquivo de remessa \"%1\" não disponível."_s.arg(layout));
}

QString ouZero(const QString &texto)
{
    return texto.trimmed().isEmpty() ? u"0"_s : texto.trimmed();
}

// The bank of the portfolio's layout type, and the printed bank of the layouts that print
// another bank's.
BoletoBanco bancoRy(const CorridaRemessa &c)
{
    const CarteiraEscritural &k = c.carteira();
    BoletoBanco banco;
    banco.TipoCobranca = RetornaTipoCobrancaRyBoleto(k.tipoCobranca.trimmed());
    banco.Numero = k.codBan.trimmed().toInt();
    banco.Digito = RetornaDigitoBanco(k.codBan.trimmed());
    const ValoresImpressaoBanco impresso = LeValoresImpressao(k.opcoes);
    banco.BancoImpresso =
        collection::BoletoBancoImpresso{impresso.numero, impresso.digito, impresso.nome};
    if (const std::optional<int> tamanho = k.opcoes.TamanhoMaximoNossoNum())
        banco.TamanhoMaximoNossoNum = *tamanho;
    return banco;
}

// The remittance takes the portfolio's own branch and account, digits trimmed.
BoletoCedente cedenteRy(const CorridaRemessa &c)
{
    const CarteiraEscritural &k = c.carteira();
    BoletoCedente cedente;
    cedente.Nome = k.razaoSocial;
    // The document is checked as a CNPJ, as the engine's assignor starts.
    cedente.TipoInscricao = collection::BoletoPessoa::RypJuridica;
    cedente.CNPJCPF = k.cnpj;
    cedente.Agencia = k.agencia;
    cedente.AgenciaDigito = ouZero(k.digitoAgencia);
    cedente.Conta = k.contaCorrente;
    cedente.ContaDigito = ouZero(k.digitoConta);
    cedente.CodigoCedente = k.codCedente.isEmpty() ? k.agencia : k.codCedente;
    const QString transmissao = k.codigoTransmissao.trimmed();
    cedente.CodigoTransmissao = k.opcoes.Sofisa() && c.banco() == u"033"_s && !transmissao.isEmpty()
                                    ? CompletaCaracter(transmissao, 20, u"E"_s, u"0"_s)
                                    : transmissao;
    cedente.Modalidade = k.modalidade.trimmed();
    cedente.Convenio = k.convenio.trimmed();
    cedente.UF = c.ufEmpresa();
    cedente.CaracTitulo = RetornaCaracTituloRyBoleto(k.caracTitulo.trimmed());
    cedente.TipoCarteira = RetornaTipoCarteiraRyBoleto(k.tipoCarteira.trimmed());
    return cedente;
}

// The remittance's own settings over the portfolio's set-up.
void preparaLote(CorridaRemessa &c, BoletoLote &lote)
{
    lote.Banco = bancoRy(c);
    lote.Cedente = cedenteRy(c);
    // The file's dates are the server's, as the run's marks are.
    lote.DataArquivo = c.db().serverDateTime().date();
    lote.NomeArqRemessa =
        c.banco() == u"707"_s
            ? c.nomeLivre(u"JXY"_s + lote.DataArquivo.toString(u"ddMM"_s), u".TXT"_s)
            : u"REMESSA.TXT"_s;
    lote.DirArqRemessa = c.pastaTemporaria();
    lote.LayoutRemessa = layoutRemessa(c.carteira().layoutArqRem.trimmed());
}

qint64 inteiroDaOpcao(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(u"'%1' não é um valor inteiro válido."_s.arg(texto));
    return n;
}

// The nosso número of the row's boleto; nothing when it cannot be composed, its refusal kept
// in the run to be shown once the portfolio is free again.
std::optional<QString> nossoNumero(CorridaRemessa &c, const LinhaRemessa &l)
{
    // The row is the instalment itself: its BOLID is the boleto number.
    const qint64 boleto = l.v("BOLID").toLongLong();
    const OpcoesCarteira &op = c.carteira().opcoes;
    const std::optional<QString> faixa = op.ComPrefixo(u"FaixaInicialNossoNumero="_s);
    if (!faixa)
        return QString::number(boleto);
    const qsizetype ponto = faixa->indexOf(u'.');
    const qint64 prefixo = inteiroDaOpcao(faixa->left(ponto));
    const qint64 digitos = inteiroDaOpcao(ponto < 0 ? QString() : faixa->mid(ponto + 1));
    QString composto, recusa;
    if (!MontaNossoNumero(boleto, prefixo, int(digitos), composto, recusa)) {
        c.adiaAviso(recusa);
        return std::nullopt;
    }
    return op.Sofisa() ? QString::number(boleto) : composto;
}

// The document number the file takes: the seu número, marked for bank 033's Sofisa writer
// (which takes the mark off) or the row's own on a FIDC portfolio of bank 237.
void numeroDocumento(const CorridaRemessa &c, const LinhaRemessa &l, QString &numero)
{
    const OpcoesCarteira &op = c.carteira().opcoes;
    const std::optional<QString> faixa = op.ComPrefixo(u"FaixaInicialNossoNumero="_s);
    if (op.Sofisa() && c.banco() == u"033"_s) {
        numero += u"Sofisa"_s;
        if (faixa)
            numero += u"."_s + faixa->left(faixa->indexOf(u'.'));
    } else if (faixa && c.carteira().fidc.trimmed() == u"S"_s && c.banco() == u"237"_s) {
        numero = l.s("NUMERODOCUMENTO");
    }
}

void preencheTitulo(CorridaRemessa &c, MotorBoleto &motor, const LinhaRemessa &l,
                    const QString &nosso)
{
    ValoresTitulo v = c.valores(l, nosso);
    BoletoTitulo &t = motor.AdicionaTitulo();
    t.Aceite = v.aceite;
    t.Carteira = v.carteira;
    t.Instrucao1 = v.instrucoes.at(0);
    t.Instrucao2 = v.instrucoes.at(1);
    t.Instrucao3 = v.instrucoes.at(2);
    // The engine's setter pads it to the bank's size and refuses a longer one.
    t.NossoNumero = nosso;
    t.ValorDocumento = v.valorDocumento;
    t.ValorMoraJuros = v.valorMoraJuros;
    if (v.desconto.data.isValid())
        t.ValorDesconto = v.desconto.valor;
    t.ValorNF = v.notaFiscal.valor;
    // the rest of the values are the title's own from here
    CopiaValoresTitulo(t, std::move(v));
    numeroDocumento(c, l, t.NumeroDocumento);
    t.Sacado.SacadoAvalista.NomeAvalista = c.pedido().nomeAvalista.left(30);
    // The engine's standard lines are the instructions.
    t.ImprimirMensagemPadrao = true;
}

// The same title filled straight into the own engine: what carrying preencheTitulo's batch
// title into it sets, on a fresh engine title whose other values are a blank batch title's.
void preencheTituloRy(CorridaRemessa &c, collection::MotorRyBoleto &motor, const LinhaRemessa &l,
                      const QString &nosso)
{
    ValoresTitulo v = c.valores(l, nosso);
    engine::TRyTitulo &r = motor.AdicionaTituloRemessa();
    // Empty, the engine's own place of payment and species stay.
    if (!v.localPagamento.isEmpty())
        r.LocalPagamento = std::move(v.localPagamento);
    r.PercentualMulta = v.percentualMulta;
    r.NumeroDocumento = v.seuNumero;
    numeroDocumento(c, l, r.NumeroDocumento);
    r.SeuNumero = std::move(v.seuNumero);
    r.Vencimento = v.vencimento;
    r.DataDocumento = v.dataDocumento;
    if (!v.especieDoc.isEmpty())
        r.EspecieDoc = std::move(v.especieDoc);
    r.Aceite = v.aceite ? engine::TRyAceite::atSim : engine::TRyAceite::atNao;
    r.DataProcessamento = v.dataProcessamento;
    r.SetCarteira(v.carteira);
    r.SetNossoNumero(nosso);
    r.ValorDocumento = engine::Currency::fromDouble(v.valorDocumento);
    CopiaSacado(r.Sacado, v);
    r.DataMoraJuros = v.dataMoraJuros;
    r.DataProtesto = v.dataProtesto;
    r.ValorDesconto =
        engine::Currency::fromDouble(v.desconto.data.isValid() ? v.desconto.valor : 0.0);
    r.ValorMoraJuros = engine::Currency::fromDouble(v.valorMoraJuros);
    r.DataBaixa = v.dataBaixa;
    r.Instrucao1 = v.instrucoes.at(0);
    r.Instrucao2 = v.instrucoes.at(1);
    r.Instrucao3 = v.instrucoes.at(2);
    if (v.desconto.data.isValid())
        r.DataDesconto = v.desconto.data;
    r.ChaveAcessoNFe = std::move(v.notaFiscal.chaveAcesso);
    r.NumeroNF = std::move(v.notaFiscal.numero);
    r.ValorNF = engine::Currency::fromDouble(v.notaFiscal.valor);
    r.DataEmissaoNF = v.notaFiscal.emissao;
    const QString avalista = c.pedido().nomeAvalista.left(30);
    r.Sacado.SacadoAvalista.NomeAvalista = avalista;
    if (!avalista.isEmpty())
        r.Sacado.SetNomeAvalista(avalista);
}

// False after the nosso número's message. Each row's instalment is kept for its mark; a row
// that starts a title fills it.
template <class Preenche> bool preencheTitulos(CorridaRemessa &c, Preenche preenche)
{
    for (qsizetype r = 0; r < c.linhas().size(); ++r) {
        const LinhaRemessa l = c.linha(r);
        const std::optional<QString> nosso = nossoNumero(c, l);
        if (!nosso)
            return false;
        if (c.novoTitulo(l, *nosso))
            preenche(l, *nosso);
    }
    return true;
}

// The own engine takes its titles straight; another engine of the road (a recorder) the
// batch's.
bool preencheTitulosRy(CorridaRemessa &c, MotorBoleto &motor)
{
    auto *ry = dynamic_cast<collection::MotorRyBoleto *>(&motor);
    if (!ry) {
        motor.Lote().ListadeBoletos.reserve(size_t(c.linhas().size()));
        return preencheTitulos(c, [&](const LinhaRemessa &l, const QString &nosso) {
            preencheTitulo(c, motor, l, nosso);
        });
    }
    ry->IniciaTitulosRemessa();
    bool ok = false;
    try {
        ok = preencheTitulos(c, [&](const LinhaRemessa &l, const QString &nosso) {
            preencheTituloRy(c, *ry, l, nosso);
        });
    } catch (...) {
        ry->DescartaTitulosRemessa();
        throw;
    }
    if (!ok)
        ry->DescartaTitulosRemessa();
    return ok;
}

OpcoesRemessa opcoesRy()
{
    OpcoesRemessa op;
    op.prefixoErro = u"Erro ao gerar arquivo de remessa Ry. Msg Org: "_s;
    op.preenche = [](CorridaRemessa &c, MotorBoleto &motor) {
        preparaLote(c, motor.Lote());
        return preencheTitulosRy(c, motor);
    };
    return op;
}

} // namespace

ResultadoRemessaEscritural GerarRemessaMotor(db::Database &db, MotorBoleto &motor,
                                             const PedidoRemessaEscritural &pedido)
{
    switch (motor.Tipo()) {
    case collection::TipoMotorBoleto::ACBr:
        return RodaRemessa(db, motor, pedido, OpcoesRemessaACBr());
    case collection::TipoMotorBoleto::CobreBem:
        return RodaRemessa(db, motor, pedido, OpcoesRemessaCobreBem());
    case collection::TipoMotorBoleto::Ry:
    case collection::TipoMotorBoleto::Nenhum:
        break;
    }
    OpcoesRemessa op = opcoesRy();
    // The own engine's records are its own objects: they are composed beside the marks.
    if (auto *ry = dynamic_cast<collection::MotorRyBoleto *>(&motor)) {
        op.montaAoLado = [ry](MotorBoleto &, int numero) -> OpcoesRemessa::GravaArquivo {
            auto remessa = std::make_shared<collection::MotorRyBoleto::RemessaMontada>(
                ry->MontaRemessa(numero));
            return [ry, remessa] {
                QString caminho = ry->GravaRemessa(*remessa);
                return std::pair(std::move(caminho), ry->TomaArquivoRemessa());
            };
        };
    }
    return RodaRemessa(db, motor, pedido, op);
}

ResultadoRemessaEscritural GerarRemessaEscritural(db::Database &db, collection::TdmCobranca &dm,
                                                  const PedidoRemessaEscritural &pedido)
{
    // Without branches the run stops at its own check, before any portfolio is read.
    const std::optional<CarteiraEscritural> carteira =
        pedido.filiais.isEmpty() ? std::nullopt
                                 : CarregaCarteiraRemessa(db, pedido.empresa, pedido.bancoTexto,
                                                          pedido.carteiraTexto, pedido.filiais);
    const collection::TipoMotorBoleto tipo =
        carteira ? collection::LeTipoMotorBoleto(carteira->tipoImpressao.trimmed())
                 : collection::TipoMotorBoleto::Nenhum;
    MotorBoleto *motor = collection::MotorDaCarteira(dm, tipo);
    // The program's own engine (also for a portfolio that names none) writes on an engine of
    // its own: the module's keeps the set-up of the boletos being issued.
    if (!motor || tipo == collection::TipoMotorBoleto::Ry) {
        collection::MotorRyBoleto proprio;
        return GerarRemessaMotor(db, proprio, pedido);
    }
    return GerarRemessaMotor(db, *motor, pedido);
}

} // namespace tarvo::receivables
