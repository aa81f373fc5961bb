#include "receivables/remessa_escritural.h"

#include "collection/engine/ry_boleto.h"
#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "receivables/boleto_numeros.h"
#include "receivables/remessa_acbr.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;
namespace engine = collection::engine;
using collection::OpcoesCarteira;
using engine::TRyBoleto;
using engine::TRyTitulo;

namespace {

engine::TRyLayoutRemessa layoutRemessa(const QString &layout)
{
    if (const std::optional<engine::TRyLayoutRemessa> l = LayoutRemessaRy(layout))
        return *l;
    // No layout of the engine writes it (Banco do Brasil's CBR641): nothing is written.
    throw Error(u"Layout de arquivo de remessa \"%1\" não disponível."_s.arg(layout));
}

// The remittance's own settings over the portfolio's set-up.
void preparaMotor(CorridaRemessa &c, TRyBoleto &motor)
{
    const CarteiraEscritural &k = c.carteira();
    // A fresh assignor: no code of an earlier portfolio stays behind.
    motor.Cedente() = engine::TRyCedente(motor);
    ConfigurarRyBoleto(motor, k, c.ufEmpresa(), c.pedido().caminho);
    if (const std::optional<int> tamanho = k.opcoes.TamanhoMaximoNossoNum())
        motor.Banco().SetTamanhoMaximoNossoNum(*tamanho);
    engine::TRyCedente &cedente = motor.Cedente();
    // The remittance takes the portfolio's own branch and account, digits trimmed.
    cedente.SetAgencia(k.agencia);
    cedente.SetConta(k.contaCorrente);
    cedente.AgenciaDigito =
        k.digitoAgencia.trimmed().isEmpty() ? u"0"_s : k.digitoAgencia.trimmed();
    cedente.ContaDigito = k.digitoConta.trimmed().isEmpty() ? u"0"_s : k.digitoConta.trimmed();
    const QString transmissao = k.codigoTransmissao.trimmed();
    if (!transmissao.isEmpty())
        cedente.CodigoTransmissao = k.opcoes.Sofisa() && c.banco() == u"033"_s
                                        ? CompletaCaracter(transmissao, 20, u"E"_s, u"0"_s)
                                        : transmissao;
    cedente.CaracTitulo =
        engine::TRyCaracTitulo(RetornaCaracTituloRyBoleto(k.caracTitulo.trimmed()));
    cedente.TipoCarteira =
        engine::TRyTipoCarteira(RetornaTipoCarteiraRyBoleto(k.tipoCarteira.trimmed()));
    motor.NomeArqRemessa =
        c.banco() == u"707"_s ? c.nomeLivre(u"JXY"_s + motor.today().toString(u"ddMM"_s), u".TXT"_s)
                              : u"REMESSA.TXT"_s;
    motor.DirArqRemessa = c.pastaTemporaria();
    motor.RyLayoutRemessa = layoutRemessa(k.layoutArqRem.trimmed());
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

void preencheTitulo(CorridaRemessa &c, TRyBoleto &motor, const LinhaRemessa &l,
                    const QString &nosso)
{
    const ValoresTitulo v = c.valores(l, nosso);
    TRyTitulo &t = motor.AdicionaTitulo();
    CopiaValoresTitulo(t, v);
    t.Aceite = v.aceite ? engine::TRyAceite::atSim : engine::TRyAceite::atNao;
    t.SetCarteira(v.carteira);
    QString *instrucoes[] = {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3};
    for (int i = 0; i < 3; ++i)
        if (!v.instrucoes.at(i).isEmpty())
            *instrucoes[i] = v.instrucoes.at(i);
    t.SetNossoNumero(nosso);
    t.ValorDocumento = engine::Currency::fromDouble(v.valorDocumento);
    t.ValorMoraJuros = engine::Currency::fromDouble(v.valorMoraJuros);
    if (v.desconto.data.isValid())
        t.ValorDesconto = engine::Currency::fromDouble(v.desconto.valor);
    t.ValorNF = engine::Currency::fromDouble(v.notaFiscal.valor);
    const OpcoesCarteira &op = c.carteira().opcoes;
    const std::optional<QString> faixa = op.ComPrefixo(u"FaixaInicialNossoNumero="_s);
    if (op.Sofisa() && c.banco() == u"033"_s) {
        // The bank 033 writer recognises the mark and takes it off the document number.
        t.NumeroDocumento += u"Sofisa"_s;
        if (faixa)
            t.NumeroDocumento += u"."_s + faixa->left(faixa->indexOf(u'.'));
    } else if (faixa && c.carteira().fidc.trimmed() == u"S"_s && c.banco() == u"237"_s) {
        t.NumeroDocumento = l.s("NUMERODOCUMENTO");
    }
    t.Sacado.SetNomeAvalista(c.pedido().nomeAvalista.left(30));
    QStringList mensagem;
    motor.MontaMensagemPadrao(t, mensagem);
    t.Mensagem = mensagem;
}

// False after the nosso número's message.
bool preencheTitulos(CorridaRemessa &c, TRyBoleto &motor)
{
    for (qsizetype r = 0; r < c.linhas().size(); ++r) {
        const LinhaRemessa l = c.linha(r);
        const std::optional<QString> nosso = nossoNumero(c, l);
        if (!nosso)
            return false;
        if (c.novoTitulo(l, *nosso))
            preencheTitulo(c, motor, l, *nosso);
    }
    return true;
}

} // namespace

ResultadoRemessaEscritural GerarRemessaRy(db::Database &db, TRyBoleto &motor,
                                          const PedidoRemessaEscritural &pedido)
{
    struct Esvazia {
        TRyBoleto &motor;
        ~Esvazia() { motor.ListadeBoletos.Clear(); }
    } esvazia{motor};
    motor.ListadeBoletos.Clear();
    return RodaRemessa(
        db, pedido, u"Erro ao gerar arquivo de remessa Ry. Msg Org: "_s,
        [&motor](CorridaRemessa &c) {
            preparaMotor(c, motor);
            return preencheTitulos(c, motor);
        },
        [&motor](int numero) { return motor.GerarRemessa(numero); });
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
    if (tipo == collection::TipoMotorBoleto::ACBr)
        return GerarRemessaACBr(db, dm.ACBrBoleto(), pedido);
    TRyBoleto motor;
    // The file's dates are the server's, as the run's marks are.
    motor.setToday(db.serverDateTime().date());
    return GerarRemessaRy(db, motor, pedido);
}

} // namespace tarvo::receivables
